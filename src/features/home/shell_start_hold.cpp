/*
 * Takes a hold on the first frame at construction and gives it back once neither the notifications
 * nor the conversations report loading, a state looked at on each change of either.
 */
#include "features/home/shell_start_hold.h"

#include "core/notifications/notifications_controller.h"
#include "core/state/first_frame_hold.h"
#include "core/state/provider_scope.h"
#include "core/utils/after_next_frame.h"
#include "features/team_chat/team_chat_conversations_controller.h"

namespace oravela {

ShellStartHold::ShellStartHold(QObject* shell)
    : QObject(shell)
{
    readProvider(firstFrameHoldProvider).hold(this);
    connect(&readProvider(notificationsProvider), &Notifier::changed, this, &ShellStartHold::releaseOnceAnswered);
    connect(
        &readProvider(teamChatConversationsProvider), &Notifier::changed, this, &ShellStartHold::releaseOnceAnswered);
    // Both may have answered before the connections were made, and then no later change need come
    // to trigger the release.
    releaseOnceAnswered();
}

void ShellStartHold::releaseOnceAnswered()
{
    // If the bell answers first, its change returns here while the conversations still load, and
    // theirs goes through. Changes after that stop at the flag, so one release is scheduled.
    if (m_answered || readProvider(notificationsProvider).isLoading()
        || readProvider(teamChatConversationsProvider).loading())
        return;
    m_answered = true;
    afterNextFrame(this, [this] { readProvider(firstFrameHoldProvider).release(this); });
}

} // namespace oravela

#include "moc_shell_start_hold.cpp"
