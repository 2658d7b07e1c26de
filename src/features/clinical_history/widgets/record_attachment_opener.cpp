/*
 * Asks the file service for the download address of an attachment's stored file and hands it to
 * openServiceLink, telling failures over the widget that asked. The request is awaited, so the
 * widget may be destroyed meanwhile; nothing after the request runs unless it still lives.
 */
#include "features/clinical_history/widgets/record_attachment_opener.h"

#include "core/api/file/file_api.h"
#include "core/desktop/service_link.h"
#include "core/diagnostics/error_message.h"
#include "core/json/json_read.h"
#include "core/state/provider_scope.h"
#include "core/widgets/notices/app_notice.h"

#include <QPointer>
#include <QWidget>

namespace oravela {

QCoro::Task<> openRecordAttachment(QWidget* context, QJsonObject attachment)
{
    QPointer<QWidget> view(context);
    const QString storedFileId = jsonIdAsString(attachment.value(u"stored_file_id")).value_or(QString());
    if (storedFileId.isEmpty()) {
        AppNotice::info(context, QStringLiteral("Este anexo não tem arquivo guardado."));
        AppNotice::error(context, QStringLiteral("Não foi possível abrir o anexo."));
        co_return;
    }
    QJsonObject reply;
    // The exception is kept rather than told inside the handler, so that the single check of
    // `view` below comes before both the failure notice and the opening of the link.
    std::exception_ptr failure;
    try {
        reply = co_await readProvider(fileApiProvider).getStoredFileDownloadUrl(storedFileId);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!view)
        co_return;
    if (failure) {
        AppNotice::error(view, errorNotice(QStringLiteral("Erro ao abrir o anexo"), failure));
        co_return;
    }
    if (!openServiceLink(readText(reply, u"download_url")))
        AppNotice::error(view, QStringLiteral("Não foi possível abrir o anexo."));
}

} // namespace oravela
