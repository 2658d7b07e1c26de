/*
 * Lists a prescription's dispensations in a read-only dialog, or says that there are none. The
 * constructor makes one dispensationRow per JSON entry, in the order given, inside a scroll area
 * of limited height. The clinic clock is read once and passed to every row for its detail lines.
 * showPrescriptionDispensations runs the dialog and ignores its result.
 */
#include "features/prescriptions/widgets/prescription_dispensations_dialog.h"

#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/dialog_actions.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "features/prescriptions/models/prescription_record.h"
#include "features/prescriptions/models/prescription_texts.h"
#include "features/prescriptions/widgets/prescription_icon_row.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace oravela {

namespace {

QWidget* dispensationRow(const QJsonObject& dispensation, const ClinicClock& clock, QWidget* parent)
{
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("dispensationRow"));
    QVBoxLayout* texts = makePrescriptionIconRow(row, QStringLiteral("local_pharmacy"), 22, { 0, 8, 0, 8 }).texts;
    // A missing or blank pharmacy name shows as a dash, so the row keeps its heading.
    const QString pharmacy = readText(dispensation, u"pharmacy_name").trimmed();
    texts->addWidget(makeWrappedLabel(pharmacy.isEmpty() ? QStringLiteral("—") : pharmacy, row, "subtitle"));
    const QStringList details = dispensationDetailLines(dispensation, clock);
    // Only the pharmacist's name stands in the row's text; the time and the notes are small.
    const bool named = !medicationLineText(dispensation, u"pharmacist_name").trimmed().isEmpty();
    for (int i = 0; i < details.size(); ++i)
        texts->addWidget(makeWrappedLabel(details.at(i), row, i == 0 && named ? nullptr : "caption"));
    return row;
}

} // namespace

PrescriptionDispensationsDialog::PrescriptionDispensationsDialog(QWidget* context, const JsonList& dispensations)
    : AppDialog(dialogParentFor(context))
{
    setObjectName(QStringLiteral("prescriptionDispensationsDialog"));
    setWindowTitle(QStringLiteral("Dispensações"));
    setFixedWidth(int(DialogMetrics::dialogWidth(context, 460)));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 24);
    column->setSpacing(12);
    column->addWidget(new AppDialogTitle(QStringLiteral("Dispensações")));
    if (dispensations.isEmpty()) {
        column->addWidget(makeWrappedLabel(QStringLiteral("Nenhuma dispensação registrada."), this, "muted"));
    } else {
        auto* scroll = new QScrollArea(this);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        // Created without a parent, as the scroll area takes ownership in setWidget. The layout is
        // filled before that call, so the scroll area receives a complete widget.
        auto* list = new QWidget;
        auto* rows = new QVBoxLayout(list);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(0);
        const ClinicClock& clock = readProvider(clinicClockProvider);
        for (int i = 0; i < dispensations.size(); ++i) {
            // Dividers go between rows only: three dispensations give two lines, and a single one
            // gives none.
            if (i > 0)
                rows->addWidget(new DividerLine(list));
            rows->addWidget(dispensationRow(dispensations.at(i), clock, list));
        }
        // Takes up spare height, so a short list stays at the top instead of having its rows
        // spread apart.
        rows->addStretch(1);
        scroll->setWidget(list);
        // A ceiling, not a fixed height: longer lists scroll inside it. The limit comes from the
        // window that holds the context widget, so the context must not be null here.
        scroll->setMaximumHeight(
            int(DialogMetrics::dialogHeight(context->window()->height(), context->window()->width(), 0.6)));
        column->addWidget(scroll, 1);
    }
    QPushButton* close = makeTextButton(QStringLiteral("Fechar"));
    connect(close, &QPushButton::clicked, this, &AppDialog::reject);
    column->addWidget(new DialogActions({ close }));
}

// The list is taken by value and so belongs to the coroutine; the rows copy their texts out of it
// while the dialog is being built.
QCoro::Task<> showPrescriptionDispensations(QWidget* context, JsonList dispensations)
{
    QCoro::Task<std::optional<QVariant>> showing = runAppDialog(
        new PrescriptionDispensationsDialog(context, dispensations), PrescriptionDispensationsDialog::dialogKey);
    co_await std::move(showing);
}

} // namespace oravela

#include "moc_prescription_dispensations_dialog.cpp"
