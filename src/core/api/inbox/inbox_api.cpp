#include "core/api/inbox/inbox_api.h"

#include "core/api/cached_secure_storage.h"
#include "core/state/provider_scope.h"
#include "core/time/app_clock.h"

#include <QCryptographicHash>
#include <QJsonArray>

namespace oravela {

namespace {

QString inboxConversationPath(const QString& conversationId, QStringView action = {})
{
    if (action.isEmpty())
        return apiPath({ u"atendimento", u"conversations", conversationId });
    return apiPath({ u"atendimento", u"conversations", conversationId, action });
}

bool inboxIsTrue(const QJsonObject& body, QStringView key) { return body.value(key) == QJsonValue(true); }

QString inboxMessageId(const QJsonObject& message) { return jsonIdAsString(message.value(u"id")).value_or(QString()); }

// The newest page joined to the held thread: the older messages kept so far stay in front of the page
// when the page starts inside the thread; otherwise the page stands alone.
MessageThread inboxThreadWithNewest(const std::optional<MessageThread>& held, const JsonList& page, bool hasOlder)
{
    MessageThread thread { {}, hasOlder, 0, page, {} };
    if (!held || page.isEmpty())
        return thread;
    const QString firstId = inboxMessageId(page.first());
    for (qsizetype i = 0; i < held->messages.size(); ++i) {
        if (inboxMessageId(held->messages.at(i)) != firstId)
            continue;
        thread.messages = held->messages.mid(0, i) + page;
        thread.hasOlder = held->hasOlder;
        break;
    }
    return thread;
}

std::optional<QJsonObject> inboxConversationOf(const QJsonObject& body)
{
    const QJsonValue conversation = body.value(u"conversation");
    if (!conversation.isObject())
        return std::nullopt;
    return conversation.toObject();
}

} // namespace

const Provider<InboxApi> inboxApiProvider { "inboxApiProvider", [](ProviderScope& scope) {
                                               return std::make_unique<InboxApi>(scope.read(httpClientProvider),
                                                   scope.read(secureStorageProvider), scope.read(appClockProvider),
                                                   scope.read(sessionEndProvider));
                                           } };

InboxApi::InboxApi(HttpClient& http, CachedSecureStorage& storage, AppClock& clock, SessionEndNotifier& sessionEnd)
    : m_api(http)
    , m_storage(storage)
    , m_clock(clock)
    , m_sessionEnd(sessionEnd.listen([this](SessionEnd) { clearCaches(); }))
{
}

void InboxApi::clearCaches()
{
    m_lists.clear();
    m_threads.clear();
    ++m_generation;
}

// Keyed by a digest so the token itself is never kept here.
QCoro::Task<quint64> InboxApi::enterSession()
{
    const std::optional<QString> token = co_await m_storage.read(SecureKeys::authToken);
    const std::optional<QString> tenant = co_await m_storage.read(SecureKeys::tenantId);
    const std::optional<QString> unit = co_await m_storage.read(SecureKeys::unitId);
    const QStringList parts { token.value_or(QString()), tenant.value_or(QString()), unit.value_or(QString()) };
    const QByteArray session = QCryptographicHash::hash(parts.join(u'\n').toUtf8(), QCryptographicHash::Sha256);
    if (session != m_session) {
        clearCaches();
        m_session = session;
    }
    co_return m_generation;
}

QCoro::Task<JsonList> InboxApi::getAtendimentoConversations(std::optional<QString> channel, ConversationFilter filter)
{
    QCoro::Task<ReadConversations> fetching
        = getAtendimentoConversationsRead(std::move(channel), std::move(filter), {});
    ReadConversations read = co_await std::move(fetching);
    co_return std::move(read.conversations);
}

QCoro::Task<ReadConversations> InboxApi::getAtendimentoConversationsRead(
    std::optional<QString> channel, ConversationFilter filter, std::function<char(const QJsonObject&)> reading)
{
    const ApiQuery filters = conversationFilterQuery(channel, filter);
    const QString key = conversationCacheKey(filters);
    const quint64 generation = co_await enterSession();
    const std::optional<ConversationListCache::Entry> fresh = m_lists.fresh(key, m_clock.now());
    ApiQuery query = filters;
    query.add("stamp", fresh ? fresh->stamp : QString());
    ApiRequest request = ApiRequest::get(apiPath({ u"atendimento", u"conversations" })).withQuery(query);
    request.recordReading = std::move(reading);
    const QString recordsKey = QStringLiteral("conversations");
    QCoro::Task<ObjectWithRecords> fetching = m_api.fetchObjectWithRecords(std::move(request), recordsKey);
    ObjectWithRecords answer = co_await std::move(fetching);
    const QJsonObject& body = answer.object;
    if (fresh && inboxIsTrue(body, u"unchanged"))
        co_return ReadConversations { fresh->conversations, {} };
    std::vector<char> readings = answer.records ? std::move(answer.readings) : std::vector<char>();
    JsonList conversations = answer.records
        ? std::move(*answer.records)
        : requireList(body.value(u"conversations"), QStringLiteral("conversations"), Absent::IsError);
    const QString stamp = body.value(u"stamp").toString();
    if (!stamp.isEmpty() && stillCurrent(generation))
        m_lists.store(key, { conversations, m_clock.now(), stamp });
    co_return ReadConversations { std::move(conversations), std::move(readings) };
}

QCoro::Task<InboxThreadPage> InboxApi::getAtendimentoMessages(QString conversationId, qint64 limit, bool markRead)
{
    const quint64 generation = co_await enterSession();
    std::optional<MessageThread> held = m_threads.find(conversationId);
    if (held && held->limit != limit)
        held.reset();
    ApiRequest request = ApiRequest::get(inboxConversationPath(conversationId, u"messages"))
                             .withQuery(ApiQuery()
                                            .flag("mark_read", markRead)
                                            .add("limit", limit)
                                            .add("stamp", held ? held->stamp : QString()));
    const QString recordsKey = QStringLiteral("messages");
    QCoro::Task<ObjectWithRecords> fetching = m_api.fetchObjectWithRecords(std::move(request), recordsKey);
    ObjectWithRecords answer = co_await std::move(fetching);
    const QJsonObject& body = answer.object;
    MessageThread thread;
    if (held && inboxIsTrue(body, u"unchanged")) {
        thread = *held;
    } else {
        const JsonList page = answer.records
            ? std::move(*answer.records)
            : requireList(body.value(u"messages"), QStringLiteral("messages"), Absent::IsError);
        thread = inboxThreadWithNewest(held, page, inboxIsTrue(body, u"has_more"));
    }
    thread.conversationId = conversationId;
    thread.limit = limit;
    thread.stamp = body.value(u"stamp").toString();
    if (stillCurrent(generation)) {
        m_threads.take(conversationId);
        if (!thread.stamp.isEmpty())
            m_threads.keep(thread);
    }
    co_return InboxThreadPage { inboxConversationOf(body), thread.messages };
}

QCoro::Task<JsonList> InboxApi::loadOlderAtendimentoMessages(QString conversationId)
{
    const quint64 generation = co_await enterSession();
    const std::optional<MessageThread> held = m_threads.find(conversationId);
    if (!held || held->messages.isEmpty())
        co_return JsonList {};
    ApiRequest request
        = ApiRequest::get(inboxConversationPath(conversationId, u"messages"))
              .withQuery(ApiQuery().add("limit", held->limit).add("before", inboxMessageId(held->messages.first())));
    const QJsonObject body = co_await m_api.fetchObject(std::move(request));
    const JsonList older = requireList(body.value(u"messages"), QStringLiteral("messages"), Absent::IsError);
    if (!stillCurrent(generation))
        co_return JsonList {};
    std::optional<MessageThread> current = m_threads.take(conversationId);
    if (!current)
        co_return JsonList {};
    current->hasOlder = inboxIsTrue(body, u"has_more");
    current->messages = older + current->messages;
    const JsonList merged = current->messages;
    m_threads.keep(std::move(*current));
    co_return merged;
}

bool InboxApi::atendimentoHasOlder(const QString& conversationId) const
{
    const std::optional<MessageThread> thread = m_threads.find(conversationId);
    return thread && thread->hasOlder;
}

QCoro::Task<QJsonObject> InboxApi::getAtendimentoConversation(const QString& conversationId) const
{
    return m_api.fetchNested(ApiRequest::get(inboxConversationPath(conversationId)), "conversation");
}

QCoro::Task<QJsonObject> InboxApi::createAtendimentoConversation(const QJsonObject& conversation) const
{
    return m_api.fetchNested(
        ApiRequest::post(apiPath({ u"atendimento", u"conversations" })).withBody(conversation), "conversation");
}

QCoro::Task<QJsonObject> InboxApi::updateAtendimentoConversation(
    const QString& conversationId, const QJsonObject& changes) const
{
    return m_api.fetchNested(ApiRequest::put(inboxConversationPath(conversationId)).withBody(changes), "conversation");
}

QCoro::Task<QJsonObject> InboxApi::updateAtendimentoConversationKanban(
    const QString& conversationId, const QJsonObject& changes) const
{
    return m_api.fetchNested(
        ApiRequest::patch(inboxConversationPath(conversationId, u"kanban")).withBody(changes), "conversation");
}

QCoro::Task<QJsonObject> InboxApi::createAtendimentoMessage(
    const QString& conversationId, const OutgoingInboxMessage& message) const
{
    JsonBody body;
    body.put("direction", QStringLiteral("out"))
        .text("body", message.body)
        .text("body_html", message.bodyHtml)
        .opt("stored_file_id", message.storedFileId)
        .opt("sender_instance_id", message.senderInstanceId)
        .opt("include_signature", message.includeSignature);
    if (!message.attachmentIds.isEmpty())
        body.put("attachment_ids", QJsonArray::fromStringList(message.attachmentIds));
    return m_api.fetchNested(
        ApiRequest::post(inboxConversationPath(conversationId, u"messages")).withBody(body), "message");
}

QCoro::Task<QJsonObject> InboxApi::deleteAtendimentoMessage(
    const QString& conversationId, const QString& messageId) const
{
    return m_api.fetchNested(
        ApiRequest::del(apiPath({ u"atendimento", u"conversations", conversationId, u"messages", messageId })),
        "message");
}

QCoro::Task<JsonList> InboxApi::getConversationReminders(const QString& conversationId) const
{
    return m_api.fetchList(ApiRequest::get(inboxConversationPath(conversationId, u"reminders")), "reminders");
}

QCoro::Task<QJsonObject> InboxApi::createConversationReminder(
    const QString& conversationId, const QString& title, const QDateTime& dueAt) const
{
    return m_api.fetchNested(
        ApiRequest::post(inboxConversationPath(conversationId, u"reminders"))
            .withBody(JsonBody().put("title", title).put("due_at", dueAt.toUTC().toString(Qt::ISODate))),
        "reminder");
}

QCoro::Task<QJsonObject> InboxApi::updateConversationReminder(
    const QString& conversationId, const QString& reminderId, bool completed) const
{
    return m_api.fetchNested(
        ApiRequest::patch(apiPath({ u"atendimento", u"conversations", conversationId, u"reminders", reminderId }))
            .withBody(JsonBody().put("completed", completed)),
        "reminder");
}

QCoro::Task<void> InboxApi::deleteConversationReminder(const QString& conversationId, const QString& reminderId) const
{
    return m_api.fetchNothing(
        ApiRequest::del(apiPath({ u"atendimento", u"conversations", conversationId, u"reminders", reminderId })));
}

QCoro::Task<JsonList> InboxApi::attachConversationTag(
    const QString& conversationId, const QString& tagDefinitionId) const
{
    return m_api.fetchList(ApiRequest::post(inboxConversationPath(conversationId, u"tags"))
                               .withBody(JsonBody().put("tag_definition_id", tagDefinitionId)),
        "tags", Absent::IsEmpty);
}

QCoro::Task<JsonList> InboxApi::detachConversationTag(const QString& conversationId, const QString& tagId) const
{
    return m_api.fetchList(
        ApiRequest::del(apiPath({ u"atendimento", u"conversations", conversationId, u"tags", tagId })), "tags",
        Absent::IsEmpty);
}

QCoro::Task<JsonList> InboxApi::getConversationTags() const
{
    return m_api.fetchList(ApiRequest::get(apiPath({ u"atendimento", u"conversation-tags" })), "tags");
}

QCoro::Task<QJsonObject> InboxApi::createConversationTag(const QString& name, const std::optional<QString>& color) const
{
    return m_api.fetchNested(ApiRequest::post(apiPath({ u"atendimento", u"conversation-tags" }))
                                 .withBody(JsonBody().put("name", name).opt("color", color)),
        "tag");
}

QCoro::Task<void> InboxApi::deleteConversationTag(const QString& tagId) const
{
    return m_api.fetchNothing(ApiRequest::del(apiPath({ u"atendimento", u"conversation-tags", tagId })));
}

QCoro::Task<JsonList> InboxApi::getAtendimentoStages() const
{
    return m_api.fetchList(ApiRequest::get(apiPath({ u"atendimento", u"stages" })), "stages");
}

QCoro::Task<QJsonObject> InboxApi::createAtendimentoStage(const QString& name, const QString& color) const
{
    return m_api.fetchNested(ApiRequest::post(apiPath({ u"atendimento", u"stages" }))
                                 .withBody(JsonBody().put("name", name).put("color", color)),
        "stage");
}

QCoro::Task<QJsonObject> InboxApi::updateAtendimentoStage(const QString& stageId, const QJsonObject& changes) const
{
    return m_api.fetchNested(
        ApiRequest::patch(apiPath({ u"atendimento", u"stages", stageId })).withBody(changes), "stage");
}

QCoro::Task<void> InboxApi::deleteAtendimentoStage(const QString& stageId) const
{
    return m_api.fetchNothing(ApiRequest::del(apiPath({ u"atendimento", u"stages", stageId })));
}

QCoro::Task<QJsonObject> InboxApi::getAtendimentoMetrics() const
{
    return m_api.fetchObject(ApiRequest::get(apiPath({ u"atendimento", u"metrics" })));
}

QCoro::Task<QJsonObject> InboxApi::getInstagramAccounts() const
{
    return m_api.fetchObject(ApiRequest::get(apiPath({ u"atendimento", u"instagram" })));
}

QCoro::Task<QJsonObject> InboxApi::getInstagramAccount(const QString& accountId) const
{
    return m_api.fetchNested(ApiRequest::get(apiPath({ u"atendimento", u"instagram", accountId })), "account");
}

QCoro::Task<QJsonObject> InboxApi::connectInstagram(const QString& username, const QString& password) const
{
    return m_api.fetchNested(ApiRequest::post(apiPath({ u"atendimento", u"instagram" }))
                                 .withBody(JsonBody().put("username", username).put("password", password)),
        "account");
}

QCoro::Task<QJsonObject> InboxApi::sendInstagramCode(const QString& accountId, const QString& code) const
{
    return m_api.fetchNested(ApiRequest::post(apiPath({ u"atendimento", u"instagram", accountId, u"code" }))
                                 .withBody(JsonBody().put("code", code)),
        "account");
}

QCoro::Task<void> InboxApi::removeInstagramAccount(const QString& accountId) const
{
    return m_api.fetchNothing(ApiRequest::del(apiPath({ u"atendimento", u"instagram", accountId })));
}

QCoro::Task<QJsonObject> InboxApi::getComunicacaoInboundEmail() const
{
    return m_api.fetchObject(ApiRequest::get(apiPath({ u"atendimento", u"comunicacao-social", u"inbound-email" })));
}

} // namespace oravela
