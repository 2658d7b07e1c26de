/*
 * Opens the shared print preview on one patient's wristband PDF and waits for it to end. The
 * preview is handed a loader that fetches the PDF for a template, and an action that leads to the
 * label settings.
 */
#include "features/patients/patient_wristband_preview.h"

#include "core/api/patient/patient_api.h"
#include "core/routing/app_router.h"
#include "core/state/provider_scope.h"
#include "features/documents/document_print_preview_dialog.h"

namespace oravela {

QCoro::Task<> showPatientWristbandPreview(QWidget* context, QString patientId, QString patientName)
{
    if (patientId.isEmpty())
        co_return;
    const QString name = patientName.trimmed();
    PrintPreviewOptions options;
    options.wristbandTemplates = true;
    options.onConfigure = [] { readProvider(appRouterProvider).go(QStringLiteral("/configuracoes?tab=pulseiras")); };
    // The id is captured by value because the loader is moved into the preview and called from
    // there.
    PdfLoader loader = [patientId](std::optional<QString> templateId) {
        return readProvider(patientApiProvider).getWristbandPdf(patientId, templateId);
    };
    // Temporaries stay out of the awaited expression (GCC 12 destroys them twice there).
    const QString title
        = QStringLiteral("Pulseira / etiqueta — ") + (name.isEmpty() ? QStringLiteral("paciente") : name);
    QCoro::Task<> preview = DocumentPrintPreviewDialog::show(context, std::move(loader), title, std::move(options));
    co_await std::move(preview);
}

} // namespace oravela
