#pragma once

#include "core/conversation/open_conversation.h"
#include "core/json/json_read.h"
#include "core/rich_text/rich_text_controller.h"
#include "core/state/load_state.h"
#include "features/marketing/models/social_inbox_rules.h"

#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QSet>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QWidget;

namespace oravela {

class ClockTimer;

// What the social inbox holds and does: the conversation list under its filters (reloaded by the user,
// polled every 8 s, one poll at a time), the clinic's tags and members, the selected conversation and its
// thread, and each conversation's draft, pending attachments and messages still on their way. Every
// answer counts only while it is still the newest for its list or its conversation.
class SocialInboxState : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 messageLimit = 200;

    explicit SocialInboxState(QObject* parent = nullptr);
    ~SocialInboxState() override;

    void start();

    const JsonList& conversations() const { return m_conversations; }
    const JsonList& tags() const { return m_tags; }
    const JsonList& members() const { return m_members; }
    const std::optional<QJsonObject>& selected() const { return m_selected; }
    const JsonList& messages() const { return m_messages; }
    const SocialInboxFilters& filters() const { return m_filters; }
    bool isLoading() const { return m_loading; }
    bool hasFailed() const { return m_failed; }
    bool isPolling() const { return m_polling; }
    // The newest list load (a user's or a poll's).
    const LoadState<bool>& list() const { return m_list; }
    bool threadLoading() const { return m_threadLoading; }
    bool threadFailed() const { return m_threadFailed; }
    bool loadingOlder() const { return m_loadingOlder; }
    bool isSending() const { return m_sending; }
    bool isUploading() const { return m_uploading; }
    // Whether the selected conversation's open/closed change is on its way.
    bool isChangingStatus() const { return m_selected && m_statusChanging.contains(selectedId()); }
    bool hasOlder() const;
    bool signature() const { return m_signature; }
    void setSignature(bool on) { m_signature = on; }
    // The selected conversation's pending attachments and draft.
    JsonList pending() const;
    std::shared_ptr<RichTextController> draft();

    QCoro::Task<> load();
    QCoro::Task<> pollRefresh();
    void setFilters(SocialInboxFilters filters);
    // The search text (the filter bar waits for the typing to pause).
    void setSearch(const QString& text);
    void select(const QJsonObject& conversation);
    void clearSelection();
    QCoro::Task<> reloadThread();
    QCoro::Task<> loadOlder();

    QCoro::Task<> pickAttachment(QWidget* context);
    void removePending(const QString& storedFileId);
    void send();
    void retry(const QJsonObject& message);

    QCoro::Task<> assign(std::optional<qint64> userId);
    QCoro::Task<> toggleTag(QJsonObject tag);
    QCoro::Task<> toggleStatus();
    QCoro::Task<> reloadTags();
    void setTags(JsonList tags);

Q_SIGNALS:
    void listChanged();
    void selectionChanged();
    void threadChanged();
    void flagsChanged();
    void draftReplaced();
    void noticeRequested(const QString& text);

private:
    QCoro::Task<JsonList> fetchConversations() const;
    QCoro::Task<> loadThread(bool silent);
    QCoro::Task<> dispatch(QString messageId);
    // Sends a change of the selected conversation and takes the answer; a failure says `failurePrefix` and why.
    QCoro::Task<> changeSelected(QJsonObject changes, QString failurePrefix);
    void setConversations(JsonList conversations);
    void rebuildMessages();
    void setOutboxStatus(const QString& messageId, const QString& status);
    void bumpToTop(const QString& conversationId);
    // The service's answer about a conversation, taken only while it is still the one selected.
    bool takeSelected(const QString& conversationId, OpenConversation::Ticket ticket, const QJsonObject& answer);
    QString selectedId() const;

    JsonList m_conversations;
    JsonList m_tags;
    JsonList m_members;
    std::optional<QJsonObject> m_selected;
    OpenConversation m_open;
    JsonList m_fetched;
    JsonList m_messages;
    // Messages written here, each with the conversation they belong to, kept until a thread answer holds them.
    JsonList m_outbox;
    QSet<QString> m_dispatching;
    QHash<QString, JsonList> m_pending;
    QHash<QString, std::shared_ptr<RichTextController>> m_drafts;
    SocialInboxFilters m_filters;
    LoadState<bool> m_list;
    bool m_loading = true;
    bool m_failed = false;
    bool m_polling = false;
    bool m_threadLoading = false;
    bool m_threadFailed = false;
    bool m_loadingOlder = false;
    bool m_sending = false;
    bool m_uploading = false;
    bool m_signature = true;
    int m_tempCounter = 0;
    // The conversations whose open/closed change is on its way: a second click would read the old status.
    QSet<QString> m_statusChanging;
    // Moves with every change of the selected conversation the service answered: a thread read asked before
    // it carries the conversation as it was.
    quint64 m_selectedRevision = 0;
    std::unique_ptr<ClockTimer> m_pollTimer;
};

} // namespace oravela
