/*
 * Lays out a patient's registration in a read-only dialog: a title row, a scrolling body of
 * sections and a row of actions. Everything is built once in the constructor from the dialog's own
 * copy of the patient, so later changes to the record do not reach an open dialog. The edit button
 * closes with a word that showPatientInfoDialog turns into true; any other end gives false.
 */
#include "features/medical_records/widgets/patient_info_dialog.h"

#include "core/json/json_read.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_breakpoints.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/run_with_button_off.h"
#include "core/widgets/data/patient_avatar.h"
#include "core/widgets/dialogs/dialog_actions.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/reliable_selection_area.h"
#include "features/medical_records/models/patient_info_sections.h"
#include "features/medical_records/widgets/patient_name_copy_button.h"
#include "features/medical_records/widgets/record_scroll_area.h"
#include "features/patients/registration_links.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace oravela {

namespace {

// A name made only of blanks counts as missing: it trims to nothing and gives "Paciente", in the
// title as in the text to copy.
QString patientInfoName(const QJsonObject& patient)
{
    const QString name = readText(patient, u"full_name").trimmed();
    return name.isEmpty() ? QStringLiteral("Paciente") : name;
}

// Plain text keeps typed characters such as "<" visible instead of reading them as markup. An
// empty role leaves the property unset, as for the values.
QLabel* patientInfoLabel(const QString& text, const QString& role, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    if (!role.isEmpty())
        label->setProperty("textRole", role);
    return label;
}

// Each section has a grid of its own, so the fixed label width is what lines the values up across
// sections: 130 for the label plus 12 of spacing starts every value 142 pixels in.
void addPatientInfoSection(QVBoxLayout* column, const PatientInfoSection& section, QWidget* parent)
{
    column->addWidget(new DividerLine(parent));
    column->addWidget(patientInfoLabel(section.title, QStringLiteral("caption"), parent));
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(6);
    grid->setColumnMinimumWidth(0, 130);
    grid->setColumnStretch(1, 1);
    for (int row = 0; row < section.rows.size(); ++row) {
        QLabel* label = patientInfoLabel(section.rows[row].label, QStringLiteral("caption"), parent);
        label->setFixedWidth(130);
        grid->addWidget(label, row, 0, Qt::AlignTop);
        QLabel* value = patientInfoLabel(section.rows[row].value, {}, parent);
        value->setObjectName(QStringLiteral("patientInfoValue"));
        grid->addWidget(value, row, 1);
    }
    column->addLayout(grid);
}

} // namespace

// The patient is moved into m_patient before the body of the constructor runs, because titleRow()
// and body() read it from there. The context serves for the parent and the measures and is not
// kept.
PatientInfoDialog::PatientInfoDialog(QWidget* context, QJsonObject patient)
    : AppDialog(dialogParentFor(context))
    , m_patient(std::move(patient))
{
    setObjectName(QStringLiteral("patientInfoDialog"));
    setWindowTitle(QStringLiteral("Informações do cadastro"));
    setFixedWidth(int(DialogMetrics::dialogWidth(context, 520)));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(12);
    column->addWidget(titleRow());
    auto* scroll = makeRecordScrollArea(this);
    // Only the body is capped in height, so a long registration scrolls while the title and the
    // actions stay in view.
    scroll->setMaximumHeight(
        int(DialogMetrics::dialogHeight(context->window()->height(), context->window()->width(), 0.6)));
    setRecordScrollContent(scroll, new ReliableSelectionArea(body()));
    column->addWidget(scroll, 1);

    QList<QPushButton*> actions;
    // A compact window leaves "Fechar" out of the actions; the close icon of the title row is
    // there in both cases.
    if (!AppBreakpoints::isCompact(context)) {
        QPushButton* close = makeTextButton(QStringLiteral("Fechar"), this);
        connect(close, &QPushButton::clicked, this, &PatientInfoDialog::reject);
        actions.append(close);
    }
    QPushButton* link = makeOutlinedButton(QStringLiteral("Enviar link de cadastro"), this);
    link->setIcon(themedIcon(QStringLiteral("link"), palette().color(QPalette::ButtonText)));
    connect(link, &QPushButton::clicked, this, &PatientInfoDialog::sendRegistrationLink);
    m_link = link;
    QPushButton* edit = makeFilledButton(QStringLiteral("Editar cadastro"), this);
    edit->setIcon(themedIcon(QStringLiteral("edit"), Qt::white));
    // The word must stay the same as the one compared in showPatientInfoDialog, or the request to
    // edit would be read as a plain close.
    connect(edit, &QPushButton::clicked, this, [this] { closeWith(QStringLiteral("editar")); });
    actions.append({ link, edit });
    column->addWidget(new DialogActions(actions, this));
}

QWidget* PatientInfoDialog::titleRow()
{
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(PatientAvatar::fromMap(m_patient, 24, true, row));
    auto* names = new QVBoxLayout;
    names->setSpacing(2);
    QLabel* name = patientInfoLabel(patientInfoName(m_patient), QStringLiteral("title"), row);
    name->setObjectName(QStringLiteral("patientInfoName"));
    names->addWidget(name);
    // With a record number of 123 the second line reads "Prontuário nº 123"; without one the
    // dialog's title takes its place, so the line is never blank.
    const std::optional<QString> number = patientInfoText(m_patient, u"record_number");
    names->addWidget(number
            ? patientInfoLabel(QStringLiteral("Prontuário nº ") + *number, QStringLiteral("subtitle"), row)
            : patientInfoLabel(QStringLiteral("Informações do cadastro"), QStringLiteral("caption"), row));
    layout->addLayout(names, 1);
    layout->addWidget(new PatientNameCopyButton(patientInfoName(m_patient), row), 0, Qt::AlignTop);
    auto* close = new RecordIconButton(QStringLiteral("close"), QStringLiteral("Fechar"), 20, row);
    close->setObjectName(QStringLiteral("patientInfoClose"));
    connect(close, &QAbstractButton::clicked, this, &PatientInfoDialog::reject);
    layout->addWidget(close, 0, Qt::AlignTop);
    return row;
}

QWidget* PatientInfoDialog::body()
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 8, 0);
    column->setSpacing(8);
    // The day comes from the clinic clock's provider, not from a direct reading of the system's
    // date.
    for (const PatientInfoSection& section : patientInfoSections(m_patient, readProvider(clinicClockProvider).today()))
        addPatientInfoSection(column, section, content);
    // The stretch keeps a few short sections at the top instead of spreading them over the height.
    column->addStretch(1);
    return content;
}

// Does nothing without a usable id, or while the button is off because an earlier send is still
// running.
void PatientInfoDialog::sendRegistrationLink()
{
    const std::optional<QString> id = jsonIdAsString(m_patient.value(u"id"));
    if (!id || id->isEmpty() || !m_link->isEnabled())
        return;
    // Each click would create another link: one at a time, until its dialog is closed.
    runWithButtonOff(this, m_link, sendPatientRegistrationLink(this, *id));
}

// The answer is tested for presence before it is read, so a dialog that ends without one gives
// false.
QCoro::Task<bool> showPatientInfoDialog(QWidget* context, QJsonObject patient)
{
    const std::optional<QVariant> answer
        = co_await runAppDialog(new PatientInfoDialog(context, std::move(patient)), PatientInfoDialog::dialogKey);
    co_return answer && answer->toString() == u"editar";
}

} // namespace oravela

#include "moc_patient_info_dialog.cpp"
