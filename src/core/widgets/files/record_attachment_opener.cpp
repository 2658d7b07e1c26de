#include "core/widgets/files/record_attachment_opener.h"

#include "core/api/file/file_api.h"
#include "core/async/while_alive.h"
#include "core/desktop/service_link.h"
#include "core/diagnostics/error_message.h"
#include "core/json/json_read.h"
#include "core/state/provider_scope.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/files/image_viewer_dialog.h"
#include "core/widgets/notices/app_notice.h"

#include <QPointer>
#include <QPushButton>
#include <QWidget>

namespace oravela {

namespace {

// The service's answer about where the file lies; nothing when the view went away or the request failed
// (said on the view).
QCoro::Task<std::optional<QJsonObject>> downloadAddress(QPointer<QWidget> view, QString storedFileId)
{
    QJsonObject reply;
    std::exception_ptr failure;
    try {
        reply = co_await readProvider(fileApiProvider).getStoredFileDownloadUrl(storedFileId);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!view)
        co_return std::nullopt;
    if (failure) {
        AppNotice::error(view, errorNotice(QStringLiteral("Erro ao abrir o anexo"), failure));
        co_return std::nullopt;
    }
    co_return reply;
}

} // namespace

QCoro::Task<> openRecordAttachment(QWidget* context, QJsonObject attachment)
{
    QPointer<QWidget> view(context);
    const QString storedFileId = jsonIdAsString(attachment.value(u"stored_file_id")).value_or(QString());
    if (storedFileId.isEmpty()) {
        AppNotice::info(context, QStringLiteral("Este anexo não tem arquivo guardado."));
        AppNotice::error(context, QStringLiteral("Não foi possível abrir o anexo."));
        co_return;
    }
    const std::optional<QJsonObject> reply = co_await downloadAddress(view, storedFileId);
    if (!reply)
        co_return;
    if (!openServiceLink(readText(*reply, u"download_url")))
        AppNotice::error(view, QStringLiteral("Não foi possível abrir o anexo."));
}

namespace {

void addOriginalDownload(ImageViewerDialog* viewer, const QString& storedFileId)
{
    auto* original = makeTextButton(QStringLiteral("Baixar original"), viewer);
    original->setObjectName(QStringLiteral("attachmentDownloadOriginal"));
    QObject::connect(original, &QPushButton::clicked, viewer, [viewer, storedFileId] {
        // A failure here says nothing: the lightened copy is still on screen.
        whileAlive(
            viewer, readProvider(fileApiProvider).getStoredFileDownloadUrl(storedFileId, false, true),
            [](const QJsonObject& reply) { openServiceLink(readText(reply, u"download_url")); },
            [](const std::exception_ptr&) {});
    });
    viewer->addHeaderWidget(original);
}

} // namespace

QCoro::Task<> previewRecordAttachment(QWidget* context, QJsonObject attachment)
{
    const QString mime = readText(attachment, u"mime_type").toLower();
    const QString storedFileId = jsonIdAsString(attachment.value(u"stored_file_id")).value_or(QString());
    if (!mime.startsWith(u"image/") || storedFileId.isEmpty()) {
        co_await openRecordAttachment(context, attachment);
        co_return;
    }
    QPointer<QWidget> view(context);
    const std::optional<QJsonObject> reply = co_await downloadAddress(view, storedFileId);
    if (!reply)
        co_return;
    const QString address = readText(*reply, u"download_url");
    if (address.isEmpty())
        co_return;
    auto* viewer = new ImageViewerDialog(
        view, { { readText(attachment, u"name", QStringLiteral("Imagem")), QUrl(address), {} } });
    viewer->setAttribute(Qt::WA_DeleteOnClose);
    if (reply->value(u"is_light").toBool())
        addOriginalDownload(viewer, storedFileId);
    auto* outside = makeTextButton(QStringLiteral("Abrir em nova aba"), viewer);
    outside->setObjectName(QStringLiteral("attachmentOpenOutside"));
    QObject::connect(outside, &QPushButton::clicked, viewer, [address] { openServiceLink(address); });
    viewer->addHeaderWidget(outside);
    viewer->open();
}

} // namespace oravela
