/*
 * Takes a picture of the screen, has the user mark it, adds it to the draft and uploads it in the
 * background. The upload is attached to the draft under the capture's key, so the composer can
 * later wait for it when sending. Captures stay in the draft whether or not their upload succeeds.
 */
#include "features/support_tickets/support_ticket_shots.h"

#include "core/api/file/file_api.h"
#include "core/device/screen_capture.h"
#include "core/service_files/stored_file_uploader.h"
#include "core/state/provider_scope.h"
#include "core/widgets/notices/app_notice.h"
#include "features/support_tickets/pending_shot_upload.h"
#include "features/support_tickets/support_ticket_draft.h"
#include "features/tasks/screenshot_annotator.h"

#include <QPointer>

namespace oravela {

QCoro::Task<QString> uploadTicketShot(QByteArray png, qsizetype index)
{
    return uploadStoredFileFromBytes(readProvider(fileApiProvider), std::move(png),
        QStringLiteral("chamado-%1.png").arg(index + 1), QStringLiteral("image/png"),
        QStringLiteral("support_ticket_attachment"));
}

QCoro::Task<> captureSupportTicketShot(QWidget* callingScreen, SupportTicketDraftController* draft)
{
    QPointer<QWidget> context(callingScreen);
    // Checked before the picture is taken, so the user does not mark a capture that would be
    // dropped.
    if (draft->isFull()) {
        AppNotice::warning(context, QStringLiteral("Este chamado já tem 8 prints."));
        co_return;
    }
    const std::optional<QImage> image = captureScreen();
    if (!image) {
        AppNotice::info(context,
            QStringLiteral("Não foi possível fotografar a tela neste computador. Descreva o que aparece nos "
                           "detalhes do chamado."));
        co_return;
    }
    if (!context)
        co_return;
    // The draft pointer is used again after this wait, so the draft has to outlive it; the widget
    // need not.
    QCoro::Task<std::optional<AnnotationResult>> marking = showScreenshotAnnotator(context, *image);
    std::optional<AnnotationResult> result = co_await std::move(marking);
    if (!result)
        co_return;
    const std::optional<quint64> key = draft->addShot(std::move(*result));
    // Without a key the draft filled up meanwhile. If the widget is gone the capture is kept
    // without an upload, and the composer uploads it when the ticket is sent.
    if (key && context)
        startShotUpload(*draft, *key);
}

void startShotUpload(SupportTicketDraftController& draft, quint64 key)
{
    // The position only names the file: index 0 becomes "chamado-1.png". Later removals do not
    // rename it.
    const qsizetype index = draft.indexOf(key);
    if (index < 0)
        return;
    QCoro::Task<QString> upload = uploadTicketShot(draft.shots().at(index).result.pngBytes, index);
    draft.attachUpload(key, PendingShotUpload::start(std::move(upload)));
}

} // namespace oravela
