#pragma once

#include "core/json/json_read.h"
#include "core/state/notifier.h"
#include "core/state/provider.h"
#include "features/team_chat/models/team_chat_conversation.h"
#include "features/team_chat/models/team_chat_incoming_tracker.h"

#include <QList>
#include <QPointer>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <optional>

namespace oravela {

class AppClock;
class AppLifecycle;
class ConversationPoll;
class TeamChatDockController;
class TeamChatService;

// The signed-in user's team-chat conversations with their unread counts, the members one can talk to and
// whether the conversation panel is open. Kept fresh while started; `reset` forgets the user (answers still
// on their way are dropped).
class TeamChatConversationsController : public Notifier
{
    Q_OBJECT

public:
    TeamChatConversationsController(TeamChatService& service, TeamChatDockController& dock, AppClock& clock,
        AppLifecycle& lifecycle, QObject* parent = nullptr);
    ~TeamChatConversationsController() override;

    const QList<TeamChatConversation>& conversations() const { return m_conversations; }
    const JsonList& members() const { return m_members; }
    bool isOpen() const { return m_open; }
    bool loading() const { return m_loading; }
    const std::optional<QString>& error() const { return m_error; }
    // Why the last automatic tone did not play; cleared by the next one that did.
    const std::optional<QString>& soundError() const { return m_soundError; }

    qint64 totalUnread() const;
    std::optional<TeamChatConversation> general() const;
    // Newest activity first.
    QList<TeamChatConversation> groups() const;
    std::optional<TeamChatConversation> byId(const QString& id) const;
    std::optional<TeamChatConversation> directWith(qint64 userId) const;

    void ensureStarted();
    // The list and its poll; the members wait until a chat is opened (the panel or a window).
    void ensureListStarted();
    bool isStarted() const { return m_started; }
    // Never fails; done once the list is loaded. Asked while a load runs, the load is run once more after it, and
    // every caller waits for that.
    QCoro::Task<void> refresh();
    QCoro::Task<void> ensureLoaded();
    QCoro::Task<void> loadMembers();

    void open();
    void close();
    void toggle();
    void openConversation(const QString& id);
    // The conversation's id; none when the service refused.
    QCoro::Task<std::optional<QString>> openDirect(qint64 userId);
    // Group operations fail with the service's error, for the dialog that asked.
    QCoro::Task<QString> createGroup(QString name, QList<qint64> memberIds, std::optional<QJsonObject> extra);
    QCoro::Task<void> updateGroup(QString id, std::optional<QJsonObject> extra, QString name);
    QCoro::Task<void> addMembers(QString id, QList<qint64> memberIds);
    QCoro::Task<void> removeMember(QString id, qint64 userId);
    QCoro::Task<void> leaveGroup(QString id);
    QCoro::Task<void> nudge(QString id);
    void markReadLocal(const QString& id);
    void reset();

    static constexpr std::chrono::milliseconds pollInterval { 20'000 };

Q_SIGNALS:
    // A load asked by refresh() ended, or a reset dropped it.
    void listLoadEnded();

private:
    void startRefresh();
    QCoro::Task<bool> loadOnce(quint64 generation);
    void upsert(const TeamChatConversation& conversation);
    // Tells the dock, the desktop and the speaker of messages that arrived since the previous list.
    void announceIncoming(const QList<TeamChatConversation>& conversations, quint64 generation);
    QCoro::Task<void> playNotificationSound(quint64 generation);

    TeamChatService& m_service;
    TeamChatDockController& m_dock;
    ConversationPoll* m_poll;
    QList<TeamChatConversation> m_conversations;
    JsonList m_members;
    std::optional<QString> m_error;
    std::optional<QString> m_soundError;
    TeamChatIncomingTracker m_tracker;
    quint64 m_generation = 0;
    bool m_open = false;
    bool m_loading = false;
    bool m_refreshAgain = false;
    bool m_started = false;
    bool m_membersAsked = false;
};

extern const Provider<TeamChatConversationsController> teamChatConversationsProvider;

} // namespace oravela
