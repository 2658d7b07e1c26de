/*
 * Hands nudges from the shell's duties to the chat dock, and ties the chat's controllers to a key
 * made from the user and clinic. Each auth change compares that key, and only a different one
 * resets them.
 */
#include "features/home/shell_team_chat.h"

#include "core/auth/auth_notifier.h"
#include "core/navigation/session_identity.h"
#include "core/state/provider_scope.h"
#include "features/home/shell_duties.h"
#include "features/team_chat/team_chat_conversations_controller.h"
#include "features/team_chat/team_chat_dock_controller.h"
#include "features/team_chat/team_chat_threads.h"

namespace oravela {

// The key starts from the user already present, so a first auth change within the same session
// does not empty the list started here.
ShellTeamChat::ShellTeamChat(AuthNotifier& auth, ShellDuties& duties, QObject* parent)
    : QObject(parent)
    , m_auth(auth)
    , m_sessionKey(userAndClinicKey(auth.user()))
{
    connect(&duties, &ShellDuties::teamChatNudged, this,
        [](const QString& conversationId) { readProvider(teamChatDockProvider).receiveNudge(conversationId); });
    connect(&m_auth, &Notifier::changed, this, &ShellTeamChat::followSession);
    // The unread count only (on the first frame, so its load goes out with the page's): the members are read
    // once a chat is opened.
    if (m_auth.user())
        readProvider(teamChatConversationsProvider).ensureListStarted();
}

void ShellTeamChat::followSession()
{
    const QString key = userAndClinicKey(m_auth.user());
    if (key == m_sessionKey)
        return;
    // Stored before the resets, so an auth change raised during them finds the new key and
    // returns.
    m_sessionKey = key;
    readProvider(teamChatConversationsProvider).reset();
    readProvider(teamChatDockProvider).reset();
    readProvider(teamChatThreadsProvider).reset();
    // After a logout there is no user, so the conversations stay reset and no list is started.
    if (m_auth.user())
        readProvider(teamChatConversationsProvider).ensureListStarted();
}

} // namespace oravela
#include "moc_shell_team_chat.cpp"
