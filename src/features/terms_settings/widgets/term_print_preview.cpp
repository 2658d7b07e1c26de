/*
 * Opens a print preview of a template draft. The dialog receives a loader, and each loader call
 * builds a request for the chosen layout and fetches the PDF through the document API.
 */
#include "features/terms_settings/widgets/term_print_preview.h"

#include "core/api/document/document_api.h"
#include "core/state/provider_scope.h"
#include "core/widgets/notices/app_notice.h"
#include "features/documents/document_print_preview_dialog.h"

#include <QJsonObject>
#include <QPointer>

namespace oravela {

namespace {

QCoro::Task<QByteArray> fetchTermPreview(QJsonObject request)
{
    QCoro::Task<QByteArray> rendering = readProvider(documentApiProvider).previewDocumentPdf(request);
    co_return co_await std::move(rendering);
}

} // namespace

// A present `chosen` wins over printTemplateId; with neither, the key is left out of the request.
QJsonObject termPreviewRequest(const TermPrintPreview& preview, const std::optional<QString>& chosen)
{
    QJsonObject request { { "title", preview.title }, { "body", preview.body } };
    if (preview.delta)
        request.insert("body_delta", *preview.delta);
    if (const std::optional<QString> layout = chosen ? chosen : preview.printTemplateId)
        request.insert("print_template_id", *layout);
    return request;
}

QCoro::Task<> openTermPrintPreview(QWidget* context, TermPrintPreview preview)
{
    if (preview.body.trimmed().isEmpty()) {
        AppNotice::show(context, QStringLiteral("Escreva o conteúdo antes de ver como fica impresso."));
        co_return;
    }
    const QString trimmed = preview.title.trimmed();
    // Done before the loader copies `preview`, so the request and the dialog carry the same title;
    // "  " becomes "Documento".
    preview.title = trimmed.isEmpty() ? QStringLiteral("Documento") : trimmed;
    // Captured by value, because the loader may run after this parameter has changed or gone.
    PdfLoader loader
        = [preview](std::optional<QString> chosen) { return fetchTermPreview(termPreviewRequest(preview, chosen)); };
    const QString title = preview.title;
    QCoro::Task<> shown = DocumentPrintPreviewDialog::show(context, loader, title);
    co_await std::move(shown);
}

} // namespace oravela
