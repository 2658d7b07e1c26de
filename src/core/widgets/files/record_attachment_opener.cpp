/*
 * Opens an attachment of a record: images and PDFs in a dialog of the program, other kinds through
 * the desktop. Both public coroutines first turn the stored file's id into a download address with
 * downloadAddress, which also reports a failed request. previewRecordAttachment then chooses by
 * MIME type between the image viewer and showPdfPreview, and passes other types to
 * openRecordAttachment. When the reply is marked is_light, the preview gains a button that
 * requests the original separately.
 */
#include "core/widgets/files/record_attachment_opener.h"

#include "core/api/file/file_api.h"
#include "core/async/while_alive.h"
#include "core/desktop/service_link.h"
#include "core/diagnostics/error_message.h"
#include "core/json/json_read.h"
#include "core/state/provider_scope.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/files/image_viewer_dialog.h"
#include "core/widgets/files/pdf_preview_view.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/notices/app_notice.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

namespace oravela {

namespace {

// The service's answer about where the file lies; nothing when the view went away or the request failed
// (said on the view).
QCoro::Task<std::optional<QJsonObject>> downloadAddress(QPointer<QWidget> view, QString storedFileId)
{
    QJsonObject reply;
    // The failure is kept and reported after the try block, since the view has to be checked
    // first: it may have been destroyed during the wait, and a notice needs a living widget.
    std::exception_ptr failure;
    try {
        auto awaitedReply = co_await readProvider(fileApiProvider).getStoredFileDownloadUrl(storedFileId);
        reply = std::move(awaitedReply);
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

// Hands the file to the desktop without a preview. The context is held through a QPointer, because
// the widget may be destroyed while the request is pending.
QCoro::Task<> openRecordAttachment(QWidget* context, QJsonObject attachment)
{
    QPointer<QWidget> view(context);
    const QString storedFileId = jsonIdAsString(attachment.value(u"stored_file_id")).value_or(QString());
    if (storedFileId.isEmpty()) {
        AppNotice::info(context, QStringLiteral("Este anexo não tem arquivo guardado."));
        AppNotice::error(context, QStringLiteral("Não foi possível abrir o anexo."));
        co_return;
    }
    // No reply means that the view is gone or that the error has already been shown, so nothing
    // more is said here.
    const std::optional<QJsonObject> reply = co_await downloadAddress(view, storedFileId);
    if (!reply)
        co_return;
    if (!openServiceLink(readText(*reply, u"download_url")))
        AppNotice::error(view, QStringLiteral("Não foi possível abrir o anexo."));
}

namespace {

// The lightened copy stays on screen either way; the original asked for and not served is said.
void openOriginal(QWidget* owner, const QString& storedFileId)
{
    // Asks for a new address on each click instead of reusing the one on screen, which leads to
    // the lightened copy. Both endings that fail put their notice on the owner, the preview
    // dialog.
    whileAlive(
        owner, readProvider(fileApiProvider).getStoredFileDownloadUrl(storedFileId, false, true),
        [owner](const QJsonObject& reply) {
            if (!openServiceLink(readText(reply, u"download_url")))
                AppNotice::error(owner, QStringLiteral("Não foi possível abrir o original."));
        },
        [owner](const std::exception_ptr& error) {
            AppNotice::error(owner, errorNotice(QStringLiteral("Erro ao baixar o original"), error));
        });
}

// For replies marked is_light only. The handler copies the id, as it runs long after this function
// has returned, and the viewer takes ownership of the button.
void addOriginalDownload(ImageViewerDialog* viewer, const QString& storedFileId)
{
    auto* original = makeTextButton(QStringLiteral("Baixar original"), viewer);
    original->setObjectName(QStringLiteral("attachmentDownloadOriginal"));
    QObject::connect(
        original, &QPushButton::clicked, viewer, [viewer, storedFileId] { openOriginal(viewer, storedFileId); });
    viewer->addHeaderWidget(original);
}

} // namespace

namespace {

// Shared by the PDF dialog and the image viewer, so their header buttons have the same size. The
// name becomes the object name.
AppIconButton* pdfHeaderIcon(AppIconKind kind, const QString& tip, const char* name, QWidget* parent)
{
    auto* button = new AppIconButton(kind, tip, parent, 20, 36);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

// A PDF of the service in a dialog of its own: the title, the download of the original when the service
// serves a lightened copy, the address handed to the desktop, and the document below.
void showPdfPreview(QWidget* view, const QJsonObject& attachment, const QJsonObject& reply)
{
    const QString address = readText(reply, u"download_url");
    const QString storedFileId = jsonIdAsString(attachment.value(u"stored_file_id")).value_or(QString());
    auto* dialog = new AppDialog(dialogParentFor(view));
    dialog->setObjectName(QStringLiteral("attachmentPdfPreview"));
    // Nobody keeps a pointer to the dialog after this function returns, so closing it has to
    // delete it.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    const QWidget* window = dialogParentFor(view);
    // The sizes below are worked out from the parent window; without one, 1024 by 700 stands in
    // for it.
    const QSize room = window ? window->size() : QSize(1024, 700);
    dialog->resize(int(DialogMetrics::dialogWidth(room.width(), 1000)),
        int(DialogMetrics::dialogHeight(room.height(), room.width(), 0.9)));
    auto* column = new QVBoxLayout(dialog);
    column->setContentsMargins(DialogMetrics::dialogInsetPadding(room.width(), 16));
    auto* header = new QHBoxLayout;
    auto* title = new ElidedLabel(readText(attachment, u"name", QStringLiteral("PDF")), dialog);
    title->setObjectName(QStringLiteral("attachmentPreviewTitle"));
    header->addWidget(title, 1);
    if (reply.value(u"is_light").toBool()) {
        auto* original = makeTextButton(QStringLiteral("Baixar original"), dialog);
        original->setObjectName(QStringLiteral("attachmentDownloadOriginal"));
        QObject::connect(
            original, &QPushButton::clicked, dialog, [dialog, storedFileId] { openOriginal(dialog, storedFileId); });
        header->addWidget(original);
    }
    auto* outside
        = pdfHeaderIcon(AppIconKind::openInNew, QStringLiteral("Abrir em nova aba"), "attachmentOpenOutside", dialog);
    // The address is captured by value: the dialog outlives this call, and a reference to the
    // local would dangle.
    QObject::connect(outside, &AppIconButton::clicked, dialog, [address] { openServiceLink(address); });
    header->addWidget(outside);
    auto* close = pdfHeaderIcon(AppIconKind::close, QStringLiteral("Fechar"), "attachmentPreviewClose", dialog);
    QObject::connect(close, &AppIconButton::clicked, dialog, &AppDialog::reject);
    header->addWidget(close);
    column->addLayout(header);
    // An address that starts with "http" makes PdfPreviewView skip drawing pages and show its
    // panel, whose button opens the document in the desktop's reader.
    column->addWidget(makeRemotePdfPreview(address, dialog), 1);
    dialog->open();
}

} // namespace

// The attachment is taken by value because it is read again after the wait, for the title, when a
// caller's reference might no longer be valid.
QCoro::Task<> previewRecordAttachment(QWidget* context, QJsonObject attachment)
{
    const QString mime = readText(attachment, u"mime_type").toLower();
    const bool image = mime.startsWith(u"image/");
    const bool pdf = mime.contains(u"pdf");
    // Neither an image nor a PDF, such as "text/csv": there is no preview for it, so it goes
    // straight to the desktop.
    if (!image && !pdf) {
        co_await openRecordAttachment(context, attachment);
        co_return;
    }
    const QString storedFileId = jsonIdAsString(attachment.value(u"stored_file_id")).value_or(QString());
    if (storedFileId.isEmpty()) {
        // Nothing to preview, and nothing to open outside either: saying so once is enough.
        AppNotice::info(context, QStringLiteral("Este anexo não tem arquivo guardado."));
        co_return;
    }
    QPointer<QWidget> view(context);
    const std::optional<QJsonObject> reply = co_await downloadAddress(view, storedFileId);
    if (!reply)
        co_return;
    const QString address = readText(*reply, u"download_url");
    if (address.isEmpty())
        co_return;
    // The preview would hand an address it cannot draw to the desktop: only the service's own are shown.
    if (!viewableImageUrl(QUrl(address))) {
        AppNotice::error(view, QStringLiteral("Não foi possível abrir o anexo."));
        co_return;
    }
    if (pdf) {
        showPdfPreview(view, attachment, *reply);
        co_return;
    }
    // The item carries the address and no bytes, so the viewer has to fetch the image itself.
    auto* viewer = new ImageViewerDialog(
        view, { { readText(attachment, u"name", QStringLiteral("Imagem")), QUrl(address), {} } });
    viewer->setAttribute(Qt::WA_DeleteOnClose);
    if (reply->value(u"is_light").toBool())
        addOriginalDownload(viewer, storedFileId);
    // Added after the original's button, the same order as in the PDF dialog. The viewer brings
    // its own way to close, so no close button is added.
    auto* outside
        = pdfHeaderIcon(AppIconKind::openInNew, QStringLiteral("Abrir em nova aba"), "attachmentOpenOutside", viewer);
    QObject::connect(outside, &AppIconButton::clicked, viewer, [address] { openServiceLink(address); });
    viewer->addHeaderWidget(outside);
    viewer->open();
}

} // namespace oravela
