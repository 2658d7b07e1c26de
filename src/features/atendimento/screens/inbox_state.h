#pragma once

#include "core/api/inbox/inbox_api.h"
#include "core/json/json_read.h"
#include "core/widgets/conversation/open_conversation.h"
#include "core/widgets/notices/app_notice.h"

#include <QJsonObject>
#include <QObject>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace oravela {

class ClockTimer;

// The list's filters: search text (none when blank), status, channel and unread only.
struct InboxFilters
{
    std::optional<QString> search;
    std::optional<QString> status;
    std::optional<QString> channel;
    bool unreadOnly = false;

    bool active() const { return search || status || channel || unreadOnly; }
};

// Everything the inbox page shows and does, without widgets: the conversation list with its filters and
// the 5-second poll, the selected conversation and its messages, sending, ready messages, the reply
// suggestion and closing. List loads are numbered and only the newest answer counts; an answer about a
// conversation counts only while the conversation it was asked for is still the selected one.
class InboxState : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 messageLimit = 200;

    explicit InboxState(std::optional<QString> initialStatus, QObject* parent = nullptr);
    ~InboxState() override;

    const JsonList& conversations() const { return m_conversations; }
    const JsonList& messages() const { return m_messages; }
    const std::optional<QJsonObject>& selected() const { return m_selected; }
    std::optional<QString> selectedId() const { return m_open.id(); }
    const InboxFilters& filters() const { return m_filters; }
    const std::optional<QString>& senderInstanceId() const { return m_senderInstanceId; }
    bool hasOlderMessages() const;

    bool isLoading() const { return m_loading; }
    bool isLoadingMessages() const { return m_loadingMessages; }
    bool isLoadingOlder() const { return m_loadingOlder; }
    bool isSending() const { return m_sending; }
    bool isSuggesting() const { return m_suggesting; }
    bool isBoardBusy() const { return m_boardWrites > 0; }
    bool isBoardView() const { return m_boardView; }
    const JsonList& stages() const { return m_stages; }
    bool isLoadingStages() const { return m_loadingStages; }
    const std::optional<QString>& stagesError() const { return m_stagesError; }
    bool showPanel() const { return m_showPanel; }

    // The first load, the poll's timer and the window's return.
    void start();
    QCoro::Task<> loadConversations(bool silent = false);
    QCoro::Task<> pollRefresh();
    QCoro::Task<> selectConversation(QJsonObject conversation);
    void clearSelection();
    QCoro::Task<> loadOlderMessages();

    void setSearch(const QString& text);
    void setStatusFilter(std::optional<QString> status);
    void setChannelFilter(std::optional<QString> channel);
    void setUnreadOnly(bool unreadOnly);
    void clearFilters();
    void setSenderInstanceId(std::optional<QString> id);
    void setShowPanel(bool show);
    // The board instead of the list; the first switch loads the stages.
    void setBoardView(bool board);
    QCoro::Task<> loadStages();
    // A card dropped at `index` of stage `stageId`'s column: shown at once, written card by card; a refused
    // write reloads the list from the service.
    QCoro::Task<> moveCard(QString conversationId, QString stageId, int index);
    // One card's priority or notes; `successMessage` is told once the service took it.
    QCoro::Task<> patchCard(QString conversationId, QJsonObject patch, QString successMessage = {});
    // One card write that takes the service's answer into the list; a refusal reaches the caller.
    QCoro::Task<> writeCard(QString conversationId, QJsonObject patch);

    // Sends the composer's text (trimmed) to the selected conversation; a refused send gives it back.
    QCoro::Task<> sendMessage(QString text);
    // A picked ready message: filled for the contact, then put in the composer, or sent at once with its file
    // (the composer, holding `composerText`, is emptied as it leaves and given it back if refused).
    QCoro::Task<> useReadyMessage(QJsonObject item, QString composerText);
    QCoro::Task<> suggestReply();
    QCoro::Task<> toggleConversationStatus();
    // Creates a conversation; a refusal reaches the caller.
    QCoro::Task<QJsonObject> createConversation(QString channel, QString subject);
    // A conversation just created: the list is read again and it is selected.
    QCoro::Task<> openCreatedConversation(QJsonObject created);
    // A change of the selected conversation: with `persist` sent to the service first (its answer is laid over
    // the list's entry and, while it is still selected, over the selection as it is then); without, only here.
    // False when nothing was taken (no selection, or the service refused and the notice says so).
    QCoro::Task<bool> mergeSelected(QJsonObject patch, bool persist = true);
    // The service's copy of one conversation, put in place of the list's entry and the selected one.
    void takeConversation(const QJsonObject& conversation);

Q_SIGNALS:
    void changed();
    void conversationsChanged();
    void selectionChanged();
    void messagesChanged(bool followNewest);
    // The composer's text becomes this (a refused send's text, a ready message, a suggestion, empty).
    void composerTextRequested(const QString& text);
    void noticeRequested(const QString& text, AppNoticeType type);

private:
    QCoro::Task<> refreshSelectedThread();
    QCoro::Task<bool> deliver(QString id, OutgoingInboxMessage message, QString failureContext);
    void setConversations(JsonList conversations);
    void showCardChanges(const QList<std::pair<QString, QJsonObject>>& writes);
    void overlayConversation(const QString& id, const QJsonObject& changes);
    void appendMessage(const QString& conversationId, const QJsonObject& message);
    void reload() { loadConversations(); }
    bool inBackground() const;
    void notify(const QString& text, AppNoticeType type = AppNoticeType::error) { Q_EMIT noticeRequested(text, type); }

    JsonList m_conversations;
    JsonList m_messages;
    std::optional<QJsonObject> m_selected;
    OpenConversation m_open;
    InboxFilters m_filters;
    std::optional<QString> m_senderInstanceId;
    bool m_loading = true;
    bool m_loadingMessages = false;
    bool m_loadingOlder = false;
    bool m_sending = false;
    bool m_suggesting = false;
    // Card writes in flight: polls wait for every one.
    int m_boardWrites = 0;
    bool m_boardView = false;
    JsonList m_stages;
    bool m_loadingStages = false;
    std::optional<QString> m_stagesError;
    bool m_showPanel = true;
    bool m_polling = false;
    // A failing service is told once per run of failures, not at every poll.
    bool m_listFailing = false;
    quint64 m_listRequest = 0;
    std::unique_ptr<ClockTimer> m_pollTimer;
};

} // namespace oravela
