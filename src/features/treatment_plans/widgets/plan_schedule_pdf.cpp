/*
 * Opens the shared print preview on a plan's schedule, with a callback that fetches the PDF from
 * the treatment plan service.
 */
#include "features/treatment_plans/widgets/plan_schedule_pdf.h"

#include "core/api/treatment_plan/treatment_plan_api.h"
#include "core/state/provider_scope.h"
#include "features/documents/document_print_preview_dialog.h"

namespace oravela {

QCoro::Task<> showPlanSchedulePdf(QWidget* context, QString planId, QString name)
{
    // A title of "  Clareamento " gives the download title "cronograma Clareamento".
    const QString shown = name.trimmed().isEmpty() ? QStringLiteral("plano") : name.trimmed();
    PrintPreviewOptions options;
    options.showPrintTemplateSelector = false;
    options.plainTitle = true;
    // The preview turns it into a safe file name.
    options.downloadTitle = QStringLiteral("cronograma ") + shown;
    auto showing = DocumentPrintPreviewDialog::show(
        context,
        [planId](std::optional<QString>) {
            // The callback holds its own copy of the id and ignores its argument, since the
            // template selector is switched off.
            return readProvider(treatmentPlanApiProvider).getTreatmentPlanSchedulePdf(planId);
        },
        QStringLiteral("Cronograma — ") + shown, options);
    co_await std::move(showing);
}

} // namespace oravela
