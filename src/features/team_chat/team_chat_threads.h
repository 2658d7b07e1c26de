#pragma once

#include "core/state/provider.h"

#include <QHash>
#include <QString>

#include <memory>

namespace oravela {

class AppClock;
class AppLifecycle;
class TeamChatConversationsController;
class TeamChatService;
class TeamChatThreadController;

// One thread controller per conversation while some window holds it; the last holder to let go stops it,
// and a later window starts from a new one.
class TeamChatThreads
{
public:
    TeamChatThreads(TeamChatService& service, TeamChatConversationsController& conversations, AppClock& clock,
        AppLifecycle& lifecycle);
    ~TeamChatThreads();
    TeamChatThreads(const TeamChatThreads&) = delete;
    TeamChatThreads& operator=(const TeamChatThreads&) = delete;

    // Started on first use.
    std::shared_ptr<TeamChatThreadController> acquire(const QString& conversationId);
    // The message a push asked for; kept for a window not open yet.
    void focusMessage(const QString& conversationId, const QString& messageId);
    void reset();

private:
    TeamChatService& m_service;
    TeamChatConversationsController& m_conversations;
    AppClock& m_clock;
    AppLifecycle& m_lifecycle;
    QHash<QString, std::weak_ptr<TeamChatThreadController>> m_threads;
    QHash<QString, QString> m_pendingFocus;
};

extern const Provider<TeamChatThreads> teamChatThreadsProvider;

} // namespace oravela
