/*
 * Shows the plan editor screen inside a dialog and waits for its answer. The screen reports
 * through a callback: a saved id closes the dialog with that id, none rejects it, and the awaited
 * result is turned back into an optional text.
 */
#include "features/treatment_plans/treatment_plan_form.h"

#include "core/widgets/dialogs/app_dialog.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "features/treatment_plans/screens/treatment_plan_form_screen.h"

#include <QPointer>
#include <QVBoxLayout>

namespace oravela {

QCoro::Task<std::optional<QString>> showTreatmentPlanFormDialog(QWidget* context, QString patientId)
{
    QWidget* window = dialogParentFor(context);
    auto* dialog = new AppDialog(window);
    dialog->setObjectName(QStringLiteral("treatmentPlanFormDialog"));
    // The editor keeps its draft on this computer: closing loses nothing.
    dialog->setAsksBeforeDroppingChanges(false);
    // Without a parent window the height is worked out from a 1366 by 768 one.
    const int width = window ? window->width() : 1366;
    const int height = window ? window->height() : 768;
    dialog->resize(int(DialogMetrics::dialogWidth(context, 900)), int(DialogMetrics::dialogHeight(height, width, 0.9)));
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    // The callback may be called after the dialog is gone, so it holds a guarded pointer.
    const QPointer<AppDialog> guarded(dialog);
    layout->addWidget(new TreatmentPlanFormScreen(
        { .patientId = patientId },
        [guarded](std::optional<QString> planId) {
            if (!guarded)
                return;
            if (planId)
                guarded->closeWith(*planId);
            else
                guarded->forceReject();
        },
        dialog));
    auto running = runAppDialog(dialog, treatmentPlanFormDialogKey);
    const std::optional<QVariant> answer = co_await std::move(running);
    // An empty id counts as no plan saved.
    if (!answer || answer->toString().isEmpty())
        co_return std::nullopt;
    co_return answer->toString();
}

} // namespace oravela
