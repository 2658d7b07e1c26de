/*
 * Waits for the controller to stop and turns the result or the exception into one notice, or none.
 */
#include "features/recording/widgets/recording_stop_flow.h"

#include "core/diagnostics/error_message.h"
#include "core/widgets/notices/app_notice.h"
#include "features/recording/recording_controller.h"

#include <QPointer>
#include <QWidget>

namespace oravela {

// The controller is kept by reference across the wait and must outlive it; the text is taken by
// value, so the coroutine owns its copy.
QCoro::Task<void> stopRecordingAndTell(
    RecordingController& controller, QWidget* context, QString finishedText, AppNoticeType emptyKind)
{
    // The widget may be destroyed while stop() runs; then the outcome goes untold.
    const QPointer<QWidget> self(context);
    try {
        const std::optional<FinalizedRecording> done = co_await controller.stop();
        if (self && done && !finishedText.isEmpty())
            AppNotice::success(self, finishedText);
    } catch (const RecordingEmptyException&) {
        if (self)
            AppNotice::show(
                self, QStringLiteral("Nenhum áudio capturado. Verifique o microfone e tente novamente."), emptyKind);
    } catch (...) {
        if (self)
            AppNotice::error(self, errorNotice(QStringLiteral("Erro ao finalizar gravação"), std::current_exception()));
    }
}

} // namespace oravela
