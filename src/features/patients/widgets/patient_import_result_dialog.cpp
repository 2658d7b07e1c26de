/*
 * Shows the outcome of a patient import once it is over. The constructor builds the dialog top to
 * bottom from one result: title, count chips, rejected lines, optional note and close button,
 * leaving out the parts the result has nothing for. The result is read during construction and no
 * reference to it is kept, so the caller may drop it afterwards. The rejected lines are turned
 * into texts and copied into a list model that lives as long as its view.
 */
#include "features/patients/widgets/patient_import_result_dialog.h"

#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/foundation/flow_layout.h"
#include "features/patients/widgets/import_stat_chip.h"

#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QStringListModel>
#include <QVBoxLayout>

namespace oravela {

PatientImportResultDialog::PatientImportResultDialog(QWidget* context, const PatientImportResult& result)
    : AppDialog(dialogParentFor(context))
{
    const AppColorsExt& colors = appColors();
    setObjectName(QStringLiteral("patientImportResultDialog"));
    setWindowTitle(QStringLiteral("Resultado da importação"));
    // The outer minimum caps the width at 480 whatever width the metrics give for this context.
    setFixedWidth(std::min(480, int(DialogMetrics::dialogWidth(context, 480))));
    setMaximumHeight(520);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 24);
    column->setSpacing(16);
    auto* title = new AppDialogTitle(QStringLiteral("Resultado da importação"), this);
    // One imported patient is enough for the success icon, even when other rows were skipped or
    // rejected; with none the icon is neutral.
    title->setNamedIcon(result.imported >= 1 ? QStringLiteral("check_circle") : QStringLiteral("info"),
        result.imported >= 1 ? colors.sage600 : colors.inkMuted);
    title->setShowCloseButton(true);
    column->addWidget(title);

    auto* figures = new QWidget(this);
    auto* flow = new FlowLayout(figures);
    flow->addWidget(new ImportStatChip(QStringLiteral("Importados"), result.imported, colors.sage600, figures));
    if (result.skipped > 0)
        flow->addWidget(
            new ImportStatChip(QStringLiteral("Ignorados (CPF duplicado)"), result.skipped, colors.inkMuted, figures));
    if (!result.errors.isEmpty())
        flow->addWidget(
            new ImportStatChip(QStringLiteral("Linhas para conferir"), result.errors.size(), colors.danger, figures));
    column->addWidget(figures);

    // Stretch 1 gives the list the height left over under the 520 limit, so a long list scrolls
    // while the title and the button stay in view.
    if (!result.errors.isEmpty())
        column->addWidget(buildErrors(result), 1);
    if (const std::optional<QString> note = result.emptyNote()) {
        auto* text = new QLabel(*note, this);
        text->setWordWrap(true);
        text->setProperty("textRole", QStringLiteral("muted"));
        column->addWidget(text);
    }
    QPushButton* close = makeFilledButton(QStringLiteral("Fechar"), this);
    connect(close, &QPushButton::clicked, this, &PatientImportResultDialog::accept);
    column->addWidget(close, 0, Qt::AlignRight);
}

QWidget* PatientImportResultDialog::buildErrors(const PatientImportResult& result)
{
    auto* box = new QWidget(this);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(new QLabel(QStringLiteral("O que a planilha trouxe de diferente:"), box));
    QStringList texts;
    for (const QJsonObject& error : result.errors)
        texts.append(PatientImportResult::errorLine(error));
    // A sheet may bring thousands of lines to check: one view over the texts, not a label each.
    auto* lines = new QListView(box);
    lines->setObjectName(QStringLiteral("importErrorLines"));
    // A view does not take ownership of its model, so the model is made a child of the view and
    // goes with it.
    lines->setModel(new QStringListModel(texts, lines));
    lines->setWordWrap(true);
    // Wrapped lines differ in height. With uniform sizes the view would reuse one line's height
    // for the rest and cut the longer ones.
    lines->setUniformItemSizes(false);
    // A change of width moves the wrap points, so the items are laid out again on each resize.
    lines->setResizeMode(QListView::Adjust);
    lines->setSpacing(2);
    lines->setSelectionMode(QAbstractItemView::NoSelection);
    lines->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A Tab stop, so the keyboard can scroll a long list with the arrows and Page Up and Down.
    lines->setFocusPolicy(Qt::StrongFocus);
    lines->setFrameShape(QFrame::NoFrame);
    lines->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lines->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The border is 2 pixels wide with and without focus and changes colour alone, so the texts do
    // not shift when the list gains focus.
    lines->setStyleSheet(
        QStringLiteral("QListView { background: transparent; border: 2px solid transparent; border-radius: 6px; "
                       "color: %1; } QListView:focus { border-color: %2; }")
            .arg(appColors().danger.name(), appColors().sage600.name()));
    column->addWidget(lines, 1);
    return box;
}

} // namespace oravela

#include "moc_patient_import_result_dialog.cpp"
