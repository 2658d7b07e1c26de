// The inbox: what hangs on one conversation (its messages and reminders) is kept apart per conversation.

#include "dev_context.h"
#include "routes/routes.h"

#include <QDateTime>
#include <QJsonArray>

namespace oravela::dev {

namespace {

QString inboxRouteId(const RecordedRequest& request) { return request.params.value(QStringLiteral("id")); }

QJsonArray ofConversation(const DemoStore& store, const QString& collection, const QString& conversationId)
{
    QJsonArray kept;
    for (const QJsonValue& record : store.all(collection)) {
        if (DemoStore::idText(record.toObject().value(u"conversation_id")) == conversationId)
            kept.append(record);
    }
    return kept;
}

FakeAnswer inboxMessages(const DemoStore& store, const RecordedRequest& request)
{
    const QString id = inboxRouteId(request);
    const std::optional<QJsonObject> conversation = store.find(QStringLiteral("conversations"), id);
    if (!conversation)
        return DevContext::notFound();
    // No stamp: the client asks for the whole thread every time, which the demo can afford.
    return FakeAnswer::json(QJsonObject { { "conversation", *conversation },
        { "messages", ofConversation(store, QStringLiteral("conversation_messages"), id) }, { "has_more", false } });
}

QJsonObject outgoingInboxMessage(const RecordedRequest& request)
{
    QJsonObject message = request.json().toObject();
    message.insert("conversation_id", inboxRouteId(request));
    message.insert("status", QStringLiteral("sent"));
    message.insert("created_at", QDateTime::currentDateTimeUtc().toString(Qt::ISODate));
    return message;
}

} // namespace

void registerInboxRoutes(DevContext& context)
{
    context.loadArea(QStringLiteral("inbox"));
    DemoStore& store = context.store();
    const QString conversation = QStringLiteral("/v1/atendimento/conversations/{id}");
    context.onAuthed("GET", conversation + "/messages",
        [&store](const RecordedRequest& r, const QJsonObject&) { return inboxMessages(store, r); });
    context.onAuthed("POST", conversation + "/messages", [&store](const RecordedRequest& r, const QJsonObject&) {
        const QJsonObject message = store.create(QStringLiteral("conversation_messages"), outgoingInboxMessage(r));
        return FakeAnswer::json(QJsonObject { { "message", message } }, 201);
    });
    context.onAuthed("GET", conversation + "/reminders", [&store](const RecordedRequest& r, const QJsonObject&) {
        return FakeAnswer::json(QJsonObject {
            { "reminders", ofConversation(store, QStringLiteral("conversation_reminders"), inboxRouteId(r)) } });
    });
    context.onAuthed("POST", conversation + "/reminders", [&store](const RecordedRequest& r, const QJsonObject&) {
        QJsonObject reminder = r.json().toObject();
        reminder.insert("conversation_id", inboxRouteId(r));
        reminder.insert("completed", false);
        return FakeAnswer::json(
            QJsonObject { { "reminder", store.create(QStringLiteral("conversation_reminders"), reminder) } }, 201);
    });
}

} // namespace oravela::dev
