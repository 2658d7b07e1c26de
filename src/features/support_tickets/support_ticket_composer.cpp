/*
 * Opens the ticket composer over the program's window and answers the number of the ticket opened
 * in it. With no active draft it fills one, closes the support chat if open, takes a first capture
 * and only then shows the dialog; with an active draft it goes straight to the dialog. The draft
 * controller is shared through its provider, so the dialog reads its contents from there and not
 * from arguments.
 */
#include "features/support_tickets/support_ticket_composer.h"

#include "core/api/api_call_log.h"
#include "core/auth/auth_notifier.h"
#include "core/diagnostics/support_diagnostics.h"
#include "core/routing/app_router.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_breakpoints.h"
#include "features/support_tickets/support_ticket_draft.h"
#include "features/support_tickets/support_ticket_shots.h"
#include "features/support_tickets/widgets/support_ticket_composer_dialog.h"
#include "features/team_chat/support_chat_controller.h"

#include <QPointer>
#include <QTimer>
#include <qcoro/qcorotimer.h>

namespace oravela {

namespace {

// The program's own window, also when asked from inside a dialog.
QWidget* rootContext(QWidget* context)
{
    // The window comes back const, but dialogs need a mutable parent. Without a window the
    // caller's own widget is used.
    const QWidget* window = AppBreakpoints::applicationWindow(context);
    return window ? const_cast<QWidget*>(window) : context;
}

void startDraft(QWidget* context, const SupportTicketStart& start)
{
    const AuthNotifier& auth = readProvider(authProvider);
    const QString location = readProvider(appRouterProvider).current().state.uri();
    const QSizeF windowSize = context ? QSizeF(context->size()) : QSizeF();
    TicketDraftStart draft;
    draft.diagnostics = collectSupportDiagnostics(
        windowSize, location, auth.currentUnit(), auth.user(), readProvider(apiCallLogProvider).entries());
    draft.helpLabel = start.helpLabel;
    draft.helpUrl = start.helpUrl;
    draft.category = start.initialCategory;
    draft.description = start.initialDescription.value_or(QString());
    draft.subject = start.initialSubject;
    // A caller asking for a staff ticket gets one only while the session is impersonated;
    // otherwise the flag is dropped.
    draft.openAsStaff = start.openAsStaff && auth.isImpersonated();
    readProvider(supportTicketDraftProvider).start(draft);
}

// Resumes once the frame after the support chat closed is drawn, so the capture shows what was behind it.
QCoro::Task<> afterChatClosed()
{
    // Updates already posted are handled before a timer that is due at once.
    QTimer frame;
    frame.setSingleShot(true);
    frame.start(0);
    auto timer = qCoro(&frame);
    co_await timer.waitForTimeout();
}

} // namespace

QCoro::Task<std::optional<QString>> showCreateSupportTicketDialog(QWidget* callingScreen, SupportTicketStart start)
{
    // The window can be destroyed during the waits below, so it is held weakly and tested again
    // after them.
    QPointer<QWidget> target(rootContext(callingScreen));
    SupportTicketDraftController& draft = readProvider(supportTicketDraftProvider);
    if (!draft.isActive()) {
        // Runs before the chat closes and the capture is taken, because starting a draft clears
        // its captures.
        startDraft(target, start);
        SupportChatController& chat = readProvider(supportChatProvider);
        if (chat.isOpen()) {
            chat.close();
            QCoro::Task<> waiting = afterChatClosed();
            co_await std::move(waiting);
        }
        if (!target)
            co_return std::nullopt;
        // Taken before the dialog exists, so the composer is not in the picture. Leaving the
        // annotator adds no capture, and the composer opens all the same.
        QCoro::Task<> capturing = captureSupportTicketShot(target, &draft);
        co_await std::move(capturing);
        if (!target)
            co_return std::nullopt;
    } else {
        // Clears the minimised flag, which makes the draft bar hide while the composer is open.
        draft.restore();
    }
    auto* dialog = new SupportTicketComposerDialog(target);
    QCoro::Task<std::optional<QVariant>> running = runAppDialog(dialog, SupportTicketComposerDialog::dialogKey);
    const std::optional<QVariant> closed = co_await std::move(running);
    // A dialog closed without an answer, or with an invalid one as when the ticket has no text
    // number, gives no number.
    if (!closed || !closed->isValid())
        co_return std::nullopt;
    co_return closed->toString();
}

QCoro::Task<std::optional<QString>> showOldSystemBackupTicketDialog(QWidget* context)
{
    return showCreateSupportTicketDialog(context, oldSystemBackupTicketStart());
}

} // namespace oravela
