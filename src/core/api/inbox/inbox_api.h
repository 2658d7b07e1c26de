#pragma once

#include "core/api/api_caller.h"
#include "core/api/inbox/conversation_filter.h"
#include "core/api/inbox/conversation_list_cache.h"
#include "core/api/inbox/message_thread_cache.h"
#include "core/state/provider.h"
#include "core/state/session_end_notifier.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace oravela {

class AppClock;
class CachedSecureStorage;

// A message the staff sends; texts go when not empty, the rest when given.
struct OutgoingInboxMessage
{
    QString body = {};
    QString bodyHtml = {};
    std::optional<QString> storedFileId = std::nullopt;
    std::optional<QString> senderInstanceId = std::nullopt;
    QStringList attachmentIds = {};
    std::optional<bool> includeSignature = std::nullopt;
};

// The newest page of a conversation: the conversation when the answer carries it, and every message held
// for it, oldest first.
struct InboxThreadPage
{
    std::optional<QJsonObject> conversation;
    JsonList messages;
};

// A conversation list with a caller's reading of each conversation, asked as the list is decoded (see
// RecordReading): one byte a conversation, in their order, when the list was decoded now; none when the kept
// copy answered or the list did not come apart as records.
struct ReadConversations
{
    JsonList conversations;
    std::vector<char> readings;
};

// The omnichannel inbox: conversations and their messages, kanban stages, reminders and tags, metrics, the
// clinic's Instagram accounts and the social inbox's e-mail address.
//
// The conversation list and the open threads are polled every few seconds, so the area keeps the last
// answers with the service's stamp and sends it back: an "unchanged" answer then hands out the kept copy.
// What is kept belongs to one session (token, clinic and unit): another session starts empty, and the end
// of a session (logout, clinic switch) drops it at once. Answers of a request started before a clear are
// never kept.
class InboxApi final
{
public:
    InboxApi(HttpClient& http, CachedSecureStorage& storage, AppClock& clock, SessionEndNotifier& sessionEnd);
    Q_DISABLE_COPY_MOVE(InboxApi)

    QCoro::Task<JsonList> getAtendimentoConversations(std::optional<QString> channel, ConversationFilter filter = {});
    QCoro::Task<ReadConversations> getAtendimentoConversationsRead(
        std::optional<QString> channel, ConversationFilter filter, std::function<char(const QJsonObject&)> reading);
    QCoro::Task<InboxThreadPage> getAtendimentoMessages(QString conversationId, qint64 limit, bool markRead = false);
    // Puts the page before the oldest held message in front of the thread and answers the whole thread;
    // without a thread nothing is sent and the answer is empty.
    QCoro::Task<JsonList> loadOlderAtendimentoMessages(QString conversationId);
    bool atendimentoHasOlder(const QString& conversationId) const;
    void clearCaches();

    QCoro::Task<QJsonObject> getAtendimentoConversation(const QString& conversationId) const;
    QCoro::Task<QJsonObject> createAtendimentoConversation(const QJsonObject& conversation) const;
    QCoro::Task<QJsonObject> updateAtendimentoConversation(
        const QString& conversationId, const QJsonObject& changes) const;
    QCoro::Task<QJsonObject> updateAtendimentoConversationKanban(
        const QString& conversationId, const QJsonObject& changes) const;
    QCoro::Task<QJsonObject> createAtendimentoMessage(
        const QString& conversationId, const OutgoingInboxMessage& message) const;
    // Answers the message as it is after the deletion.
    QCoro::Task<QJsonObject> deleteAtendimentoMessage(const QString& conversationId, const QString& messageId) const;

    QCoro::Task<JsonList> getConversationReminders(const QString& conversationId) const;
    QCoro::Task<QJsonObject> createConversationReminder(
        const QString& conversationId, const QString& title, const QDateTime& dueAt) const;
    QCoro::Task<QJsonObject> updateConversationReminder(
        const QString& conversationId, const QString& reminderId, bool completed) const;
    QCoro::Task<void> deleteConversationReminder(const QString& conversationId, const QString& reminderId) const;

    // Both answer the conversation's tags after the change.
    QCoro::Task<JsonList> attachConversationTag(const QString& conversationId, const QString& tagDefinitionId) const;
    QCoro::Task<JsonList> detachConversationTag(const QString& conversationId, const QString& tagId) const;
    QCoro::Task<JsonList> getConversationTags() const;
    QCoro::Task<QJsonObject> createConversationTag(const QString& name, const std::optional<QString>& color) const;
    QCoro::Task<void> deleteConversationTag(const QString& tagId) const;

    QCoro::Task<JsonList> getAtendimentoStages() const;
    QCoro::Task<QJsonObject> createAtendimentoStage(const QString& name, const QString& color) const;
    QCoro::Task<QJsonObject> updateAtendimentoStage(const QString& stageId, const QJsonObject& changes) const;
    QCoro::Task<void> deleteAtendimentoStage(const QString& stageId) const;
    QCoro::Task<QJsonObject> getAtendimentoMetrics() const;

    QCoro::Task<QJsonObject> getInstagramAccounts() const;
    QCoro::Task<QJsonObject> getInstagramAccount(const QString& accountId) const;
    // The login and the two-factor code the user types; neither reaches a log.
    QCoro::Task<QJsonObject> connectInstagram(const QString& username, const QString& password) const;
    QCoro::Task<QJsonObject> sendInstagramCode(const QString& accountId, const QString& code) const;
    QCoro::Task<void> removeInstagramAccount(const QString& accountId) const;
    QCoro::Task<QJsonObject> getComunicacaoInboundEmail() const;

private:
    // Adopts the session of the next request (a different one empties the caches); answers the generation
    // that its answer must still find to be kept.
    QCoro::Task<quint64> enterSession();
    bool stillCurrent(quint64 generation) const { return generation == m_generation; }

    ApiCaller m_api;
    CachedSecureStorage& m_storage;
    AppClock& m_clock;
    ConversationListCache m_lists;
    MessageThreadCache m_threads;
    QByteArray m_session;
    quint64 m_generation = 0;
    ScopedConnection m_sessionEnd;
};

extern const Provider<InboxApi> inboxApiProvider;

} // namespace oravela
