#pragma once

#include "core/api/write_action.h"
#include "core/conversation/inbox_thread.h"
#include "core/json/json_read.h"
#include "core/state/load_state.h"
#include "features/marketing/models/social_inbox_rules.h"
#include "features/marketing/social/social_composer_state.h"

#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QSet>
#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>

namespace oravela {

class ConversationPoll;

// What the social inbox holds and does: the conversation list under its filters (reloaded by the user,
// polled every 8 s, one poll at a time), the clinic's tags and members and the changes of the selected
// conversation; the selected conversation's thread is the kit's InboxThread, its drafts, attachments and
// messages on their way the composer's (SocialComposerState). Every answer counts only while it is still the
// newest for its list or its conversation.
class SocialInboxState : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 messageLimit = 200;

    explicit SocialInboxState(QObject* parent = nullptr);
    ~SocialInboxState() override;

    void start();
    InboxThread& thread() const { return *m_thread; }
    SocialComposerState& composer() const { return *m_composer; }

    const JsonList& conversations() const { return m_conversations; }
    const JsonList& tags() const { return m_tags; }
    const JsonList& members() const { return m_members; }
    const std::optional<QJsonObject>& selected() const { return m_thread->selected(); }
    // The thread with the messages on their way after it.
    const JsonList& messages() const { return m_composer->messages(); }
    const SocialInboxFilters& filters() const { return m_filters; }
    bool isLoading() const { return m_loading; }
    bool hasFailed() const { return m_failed; }
    bool isPolling() const;
    // The newest list load (a user's or a poll's).
    const LoadState<bool>& list() const { return m_list; }
    bool threadLoading() const { return m_thread->isLoading(); }
    bool isSending() const { return m_composer->isSending(); }
    bool isUploading() const { return m_composer->isUploading(); }
    JsonList pending() const { return m_composer->pending(); }
    // Whether the selected conversation's open/closed change is on its way.
    bool isChangingStatus() const { return selected() && m_statusChanging.contains(selectedId()); }
    // Whether a change of that tag on the selected conversation is on its way.
    bool isChangingTag(const QString& tagId) const;

    QCoro::Task<> load();
    void setFilters(SocialInboxFilters filters);
    // The search text (the filter bar waits for the typing to pause).
    void setSearch(const QString& text);
    void select(const QJsonObject& conversation) { m_thread->open(conversation); }
    void clearSelection() { m_thread->close(); }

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
    QCoro::Task<> pollOnce();
    // Sends a change of the selected conversation and takes the answer; a failure says "<failureContext>: why".
    QCoro::Task<> changeSelected(QJsonObject changes, QString failureContext);
    // After a failed change: a refusal ends its action; a lost answer keeps its key for the next press and
    // reads the conversation again.
    void settleChange(const QString& write, std::exception_ptr failure);
    void setConversations(JsonList conversations);
    void bumpToTop(const QString& conversationId);
    // The service's answer about a conversation, taken only while the opening it was asked under lasts.
    void takeSelected(const QString& conversationId, OpenConversation::Ticket ticket, const QJsonObject& answer);
    QString selectedId() const { return m_thread->selectedId().value_or(QString()); }

    InboxThread* m_thread;
    SocialComposerState* m_composer;
    ConversationPoll* m_poll;
    JsonList m_conversations;
    JsonList m_tags;
    JsonList m_members;
    SocialInboxFilters m_filters;
    LoadState<bool> m_list;
    bool m_loading = true;
    bool m_failed = false;
    // Loads the user asked for still on their way: a poll waits for them, so their failure is never dropped.
    int m_userLoads = 0;
    // The conversations whose open/closed change is on its way: a second click would read the old status.
    QSet<QString> m_statusChanging;
    // Conversation and tag ids joined by "/": a second choice before the answer would read the old tags.
    QSet<QString> m_tagsChanging;
    // The changes whose answer was lost, by conversation and what they change: pressed again, each goes under
    // its first key, so the service does it once.
    QHash<QString, WriteAction> m_changeWrites;
};

} // namespace oravela
