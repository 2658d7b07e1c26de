#pragma once

#include "core/conversation/inbox_thread.h"
#include "core/json/json_read.h"
#include "features/whatsapp/models/whatsapp_chat_filters.h"

#include <QJsonObject>
#include <QObject>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace oravela {

class ConversationPoll;
class WhatsAppTeamSlots;
class WhatsAppStatusRefresher;

// What an address of the WhatsApp page names: a conversation, a patient or a phone to open, and a draft for
// the composer once one of them is open.
struct WhatsAppChatRoute
{
    std::optional<QString> conversation;
    std::optional<QString> patient;
    std::optional<QString> phone;
    std::optional<QString> draft;

    bool hasTarget() const { return conversation || patient || phone; }
    bool operator==(const WhatsAppChatRoute&) const = default;
};

// Everything the WhatsApp page shows and does, without widgets: the conversation list with its filters and
// paging, the numbers, teams, ready messages and organization, the open conversation and its messages, the
// 5-second poll (paused while the program is out of sight, one at a time) and the 30-second check of the
// numbers' connection. A list answer overtaken by a newer request is dropped; a message answer counts only
// while the conversation it was asked for is still the one open.
class WhatsAppChatState : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 conversationPage = 100;
    static constexpr qint64 messageLimit = 200;

    explicit WhatsAppChatState(WhatsAppChatRoute route, QObject* parent = nullptr);
    ~WhatsAppChatState() override;

    const JsonList& conversations() const { return m_conversations; }
    WhatsAppVisibleRows visibleRows() const;
    // The last answer filled the limit: there may be more.
    bool listHasMore() const { return m_conversations.size() >= m_conversationLimit; }
    qint64 conversationLimit() const { return m_conversationLimit; }
    const JsonList& messages() const { return m_thread->messages(); }
    const JsonList& templates() const { return m_templates; }
    const JsonList& instances() const { return m_instances; }
    const JsonList& teams() const { return m_teams; }
    const std::optional<QJsonObject>& organization() const { return m_organization; }
    const std::optional<QJsonObject>& selected() const { return m_thread->selected(); }
    std::optional<QString> selectedId() const { return m_thread->selectedId(); }
    const WhatsAppChatFilters& filters() const { return m_filters; }
    const WhatsAppChatRoute& route() const { return m_route; }
    // The open conversation and its messages (sent ones, older pages).
    InboxThread& thread() const { return *m_thread; }

    bool isLoading() const { return m_loading; }
    bool conversationsFailed() const { return m_conversationsFailed; }
    bool instancesChecked() const { return m_instancesChecked; }
    bool isRefreshingList() const { return m_visibleReloads > 0; }
    bool isLoadingMore() const { return m_loadingMore; }
    bool isLoadingMessages() const { return m_thread->isLoading(); }
    bool isCheckingConnection() const { return m_checkingConnection; }
    bool isPolling() const;

    // The first full load and the timers.
    void start();
    QCoro::Task<> load();
    QCoro::Task<> loadConversations(bool silent = false);
    QCoro::Task<> loadMoreConversations();
    QCoro::Task<> selectConversation(QJsonObject conversation);
    QCoro::Task<> refreshConnectionStatus(bool silent = false);
    // The filters of the list; a change of the team alone asks nothing, nor does one without `reload`.
    void setFilters(const WhatsAppChatFilters& filters, bool reload = true);
    // A new address of the page: its target is opened again when it names one.
    void takeRoute(const WhatsAppChatRoute& route);
    // The service's answer to a change of one conversation, put in place of the list's and the open one.
    void takeConversation(const QJsonObject& conversation);
    // Some keys of one conversation (with its `id`) laid over the list's entry and the open one; the other
    // keys keep what the page holds now.
    void mergeConversationKeys(const QJsonObject& changes);
    void notify(const QString& text) { Q_EMIT noticeRequested(text); }

Q_SIGNALS:
    // Flags, numbers, teams, filters.
    void changed();
    void conversationsChanged();
    void selectionChanged();
    // The messages of the open conversation were replaced; `followNewest` when new ones came in.
    void messagesChanged(bool followNewest);
    void draftRequested(const QString& draft);
    void composerFocusRequested();
    void noticeRequested(const QString& text);

private:
    struct ThreadPrefetch;

    QCoro::Task<> maybeOpenForInitialTarget();
    QCoro::Task<std::optional<QJsonObject>> findOrCreateTarget();
    QCoro::Task<> pollOnce();
    void applyTeams(const QJsonObject& reply);
    // `readings`: whatsAppRowReading of each conversation with `teamSlots` when the list was just decoded, else none.
    void setConversations(JsonList conversations, std::vector<char> readings = {},
        std::shared_ptr<const WhatsAppTeamSlots> teamSlots = nullptr);
    void setInstances(JsonList instances);
    bool inBackground() const;

    WhatsAppChatRoute m_route;
    JsonList m_conversations;
    // whatsAppRowReading of each of m_conversations, or none: replaced with the list, never kept past a change.
    std::vector<char> m_rowReadings;
    // The team numbers those readings were read with.
    std::shared_ptr<const WhatsAppTeamSlots> m_teamSlots;
    JsonList m_templates;
    JsonList m_instances;
    JsonList m_teams;
    std::optional<QJsonObject> m_organization;
    InboxThread* m_thread;
    WhatsAppChatFilters m_filters;
    qint64 m_conversationLimit = conversationPage;
    bool m_loading = true;
    bool m_conversationsFailed = false;
    bool m_instancesChecked = false;
    int m_visibleReloads = 0;
    bool m_loadingMore = false;
    bool m_checkingConnection = false;
    bool m_teamDefaultApplied = false;
    bool m_targetHandled = false;
    quint64 m_listRequest = 0;
    // The messages of the conversation the address names, asked beside the first load: taken by its
    // opening right after that load, dropped when something else is opened first.
    std::unique_ptr<ThreadPrefetch> m_prefetch;
    ConversationPoll* m_poll;
    WhatsAppStatusRefresher* m_statuses;
};

} // namespace oravela
