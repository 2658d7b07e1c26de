/*
 * Hands out the shared controller of each conversation and holds a focus request until a
 * controller exists to take it. The map keeps weak pointers, so the callers of acquire own the
 * controllers. The four services are kept by reference and must outlive this object, whose
 * destructor closes the controllers still alive.
 */
#include "features/team_chat/team_chat_threads.h"

#include "core/state/app_lifecycle.h"
#include "core/state/provider_scope.h"
#include "core/time/app_clock.h"
#include "features/team_chat/services/team_chat_service.h"
#include "features/team_chat/team_chat_conversations_controller.h"
#include "features/team_chat/team_chat_thread_controller.h"

namespace oravela {

const Provider<TeamChatThreads> teamChatThreadsProvider { "teamChatThreadsProvider",
    [](ProviderScope& scope) {
        return std::make_unique<TeamChatThreads>(scope.read(teamChatServiceProvider),
            scope.read(teamChatConversationsProvider), scope.read(appClockProvider), scope.read(appLifecycleProvider));
    } };

TeamChatThreads::TeamChatThreads(
    TeamChatService& service, TeamChatConversationsController& conversations, AppClock& clock, AppLifecycle& lifecycle)
    : m_service(service)
    , m_conversations(conversations)
    , m_clock(clock)
    , m_lifecycle(lifecycle)
{
}

// A thread can outlive this list (a send in flight holds it): it is told to leave the services alone, as
// they go right after.
TeamChatThreads::~TeamChatThreads()
{
    for (const std::weak_ptr<TeamChatThreadController>& thread : std::as_const(m_threads)) {
        if (std::shared_ptr<TeamChatThreadController> live = thread.lock())
            live->close();
    }
}

std::shared_ptr<TeamChatThreadController> TeamChatThreads::acquire(const QString& conversationId)
{
    // An unknown conversation yields an empty weak pointer and a released one an expired pointer;
    // both lock to null and lead to a new controller.
    if (std::shared_ptr<TeamChatThreadController> live = m_threads.value(conversationId).lock())
        return live;
    auto thread
        = std::make_shared<TeamChatThreadController>(conversationId, m_service, m_conversations, m_clock, m_lifecycle);
    // Overwrites an expired entry for the same conversation, if there is one.
    m_threads.insert(conversationId, thread);
    // take removes the request, so it is applied once and not again to a later controller. It is
    // set before start, so the controller begins with its focus known.
    if (const QString focus = m_pendingFocus.take(conversationId); !focus.isEmpty())
        thread->focusMessage(focus);
    thread->start();
    return thread;
}

void TeamChatThreads::focusMessage(const QString& conversationId, const QString& messageId)
{
    // Of two requests for a conversation that is not open, the second replaces the first.
    if (std::shared_ptr<TeamChatThreadController> live = m_threads.value(conversationId).lock())
        live->focusMessage(messageId);
    else
        m_pendingFocus.insert(conversationId, messageId);
}

// Drops only the waiting focus requests; live controllers stay in the map.
void TeamChatThreads::reset() { m_pendingFocus.clear(); }

} // namespace oravela
