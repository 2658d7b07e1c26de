/*
 * Clears the way for a session change: with no active recording it answers true at once, otherwise
 * it asks the user and waits for the controller to stop. Refusing, or a stop that fails, answers
 * false, and the caller must then stay in the session.
 */
#include "features/recording/recording_session_guard.h"

#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/notices/app_notice.h"
#include "features/recording/recording_controller.h"

#include <QPointer>
#include <QWidget>

namespace oravela {

QCoro::Task<bool> finishRecordingBeforeLeaving(QWidget* context)
{
    RecordingController& recording = readProvider(recordingProvider);
    if (!recording.isActive())
        co_return true;
    // The widget can be destroyed while the dialog or the stop is awaited; the pointer then turns
    // null.
    const QPointer<QWidget> guard(context);
    const ConfirmOptions question { .title = QStringLiteral("Finalizar a gravação?"),
        .message = QStringLiteral("Uma consulta está sendo gravada. Para continuar, a gravação será finalizada "
                                  "e o áudio gravado até aqui será salvo."),
        .confirmLabel = QStringLiteral("Finalizar e continuar") };
    const bool finish = co_await confirmAction(context, question);
    // A vanished widget counts as a refusal, and the recording goes on untouched.
    if (!finish || !guard)
        co_return false;
    try {
        co_await recording.stop();
    } catch (const RecordingEmptyException&) {
        // Nothing was recorded: there is nothing to keep.
    } catch (...) {
        if (guard)
            AppNotice::error(
                guard, errorNotice(QStringLiteral("Erro ao finalizar gravação"), std::current_exception()));
        co_return false;
    }
    co_return true;
}

} // namespace oravela
