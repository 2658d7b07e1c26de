/*
 * Builds the gallery block that shows patient pickers, a split row, banners, settings sections and
 * image pickers, with sample content fixed in the code. Each helper returns a widget without a
 * parent, and pickersAndPanelsSection() stacks the five results in one column. That column has no
 * parent either until gallerySection() adds it to a titled box, at which point Qt reparents the
 * widgets to that box. The caller must place the returned box in turn, since nothing here owns it.
 */
#include "gallery_pickers_and_panels.h"

#include "core/theme/app_colors.h"
#include "core/widgets/files/app_image_upload_picker.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/notices/collapsible_banner.h"
#include "core/widgets/notices/storage_upload_banner.h"
#include "core/widgets/page/embedded_settings_section.h"
#include "core/widgets/page/resizable_split_row.h"
#include "features/patients/patient_picker_field.h"

#include "gallery_section.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela::gallery {

namespace {

// Sets three states side by side in one grid row: no patient, a chosen patient and disabled.
// AlignTop lets each field keep its own height instead of stretching to the tallest cell.
QWidget* patientFields()
{
    auto* row = new QWidget;
    auto* grid = new QGridLayout(row);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(16);
    grid->addWidget(new PatientPickerField(QStringLiteral("Paciente (opcional)")), 0, 0, Qt::AlignTop);
    auto* chosen = new PatientPickerField(QStringLiteral("Referente a um paciente"));
    // The chosen patient is a bare JSON object with just an id and a full_name, so this state
    // needs no lookup.
    chosen->setPatient(QJsonObject { { "id", 1 }, { "full_name", "Maria Aparecida da Silva" } });
    grid->addWidget(chosen, 0, 1, Qt::AlignTop);
    auto* disabled = new PatientPickerField(QStringLiteral("Paciente"));
    disabled->setEnabled(false);
    grid->addWidget(disabled, 0, 2, Qt::AlignTop);
    return row;
}

// Makes one card for splitRow(), with a heading over wrapped text. The dynamic properties are set
// before the widget is first shown, because a style sheet that selects on them would need a
// repolish to notice a later change.
QWidget* pane(const QString& title, const QString& text)
{
    auto* box = new QFrame;
    box->setProperty("appCard", true);
    auto* column = new QVBoxLayout(box);
    auto* heading = new QLabel(title);
    heading->setProperty("textRole", QStringLiteral("subtitle"));
    column->addWidget(heading);
    auto* body = new QLabel(text);
    body->setWordWrap(true);
    column->addWidget(body);
    // The stretch takes the spare height, so heading and text stay together at the top when the
    // pane is taller than its content.
    column->addStretch(1);
    return box;
}

QWidget* splitRow()
{
    auto* row
        = new ResizableSplitRow(pane(QStringLiteral("Histórico"), QStringLiteral("12/03/2027 · Consulta de retorno")),
            pane(QStringLiteral("Evolução"), QStringLiteral("Paciente relata melhora da dor após o repouso.")));
    // Pins the height, so that the row neither grows with the page nor follows the length of the
    // pane texts.
    row->setFixedHeight(110);
    return row;
}

// Shows one banner opened by code and one left in its initial state. The two also differ in
// content: the first gets an action button, the second an empty action list.
QWidget* banners()
{
    const AppColorsExt& colors = appColors();
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    // One hue at three strengths: the full colour, then 8% and 35% opacity. Deriving the tints
    // from the theme colour keeps them in step with it, though they are computed once, when the
    // banner is built.
    const CollapsibleBannerLook warning { AppIconKind::errorOutline, colors.danger, withOpacity(colors.danger, 0.08),
        withOpacity(colors.danger, 0.35), {} };
    auto* conflict
        = new CollapsibleBanner(QStringLiteral("Conflito de horário: a Sala 2 já está ocupada neste horário"), warning,
            { new QPushButton(QStringLiteral("Ver agenda")) },
            { new QLabel(QStringLiteral("Sala 2 · 14:00 às 15:00 · Ana Beatriz Souza")) });
    conflict->setExpanded(true);
    // The handler applies the toggle by flipping the current state, so the first request closes
    // this banner, which starts open. The banner is also the context object, so the connection
    // ends with it and the captured pointer is not used afterwards.
    QObject::connect(conflict, &CollapsibleBanner::toggleRequested, conflict,
        [conflict] { conflict->setExpanded(!conflict->isExpanded()); });
    layout->addWidget(conflict);
    const CollapsibleBannerLook info { AppIconKind::check, colors.sage700, withOpacity(colors.sage500, 0.08),
        withOpacity(colors.sage500, 0.3), {} };
    auto* coverage = new CollapsibleBanner(QStringLiteral("Coberto pelo plano: 3 de 10 sessões usadas"), info, {},
        { new QLabel(QStringLiteral("Plano de fisioterapia · vence em 30/06/2027")) });
    QObject::connect(coverage, &CollapsibleBanner::toggleRequested, coverage,
        [coverage] { coverage->setExpanded(!coverage->isExpanded()); });
    layout->addWidget(coverage);
    return column;
}

QWidget* settingsSections()
{
    // These texts are shared by the three sections below, which therefore differ just in their
    // content label and in the state they are given.
    const EmbeddedSettingsTexts rooms { QStringLiteral("sala"), QStringLiteral("salas"), QStringLiteral("Nova sala"),
        AppIconKind::add, QStringLiteral("Nenhuma sala cadastrada"),
        QStringLiteral("Adicione salas para usar na agenda.") };
    auto* row = new QWidget;
    auto* grid = new QGridLayout(row);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(24);
    auto* withRooms = new EmbeddedSettingsSection(new QLabel(QStringLiteral("Sala 1 · Sala 2 · Consultório")), rooms);
    // The count is passed by hand and has to agree with the label above, which names three rooms.
    // The empty and failed sections pass 0 with a blank label.
    withRooms->setState(PageStatus::data, 3);
    grid->addWidget(withRooms, 0, 0, Qt::AlignTop);
    auto* empty = new EmbeddedSettingsSection(new QLabel, rooms);
    empty->setState(PageStatus::empty, 0);
    grid->addWidget(empty, 0, 1, Qt::AlignTop);
    auto* failed = new EmbeddedSettingsSection(new QLabel, rooms);
    failed->setState(PageStatus::error, 0);
    grid->addWidget(failed, 0, 2, Qt::AlignTop);
    return row;
}

QWidget* images()
{
    auto* row = new QWidget;
    auto* grid = new QGridLayout(row);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(16);
    grid->addWidget(new AppImageUploadPicker(
                        { {}, std::nullopt, QStringLiteral("Nenhuma logo"), QStringLiteral("Logo da clínica") }),
        0, 0);
    grid->addWidget(new StorageUploadBanner(false), 0, 1);
    return row;
}

} // namespace

QWidget* pickersAndPanelsSection()
{
    auto* column = new QVBoxLayout;
    column->setSpacing(16);
    column->addWidget(patientFields());
    column->addWidget(splitRow());
    column->addWidget(banners());
    column->addWidget(settingsSections());
    column->addWidget(images());
    return gallerySection(QStringLiteral("Seleção, painéis e imagens"), column);
}

} // namespace oravela::gallery
