// The inbox: a conversation's reminders, and the WhatsApp group that gets a patient's reminders (the
// conversations and their messages are in inbox_conversation_routes.cpp).

#include "dev_context.h"
#include "routes/routes.h"

#include <QDateTime>
#include <QJsonArray>

namespace oravela::dev {

namespace {

// Answers the reminder requests straight from the demo store, with no state kept between calls.
// Reads filter whole collections by an owner id, while a patient's chosen group lives in a
// collection of its own, apart from the groups. The read and the save of that choice both end in
// reminderGroupRecord, so a client gets the same record shape from either. The file's registration
// also registers the conversation routes.
QString inboxRouteId(const RecordedRequest& request) { return request.params.value(QStringLiteral("id")); }

// Ids are compared as text through idText, because the reminders created below store the id taken
// from the route, which is a string. A conversation without records gives an empty array, not an
// error.
QJsonArray ofConversation(const DemoStore& store, const QString& collection, const QString& conversationId)
{
    QJsonArray kept;
    for (const QJsonValue& record : store.all(collection)) {
        if (DemoStore::idText(record.toObject().value(u"conversation_id")) == conversationId)
            kept.append(record);
    }
    return kept;
}

const QString reminderGroupsKey = QStringLiteral("whatsapp_groups");
const QString reminderChoicesKey = QStringLiteral("patient_reminder_groups");

// Finds the patient's saved choice by a scan and returns the first match. The choice record has
// its own id, separate from the patient's, which saveReminderGroup needs for its update.
std::optional<QJsonObject> reminderChoice(const DemoStore& store, const QString& patientId)
{
    for (const QJsonValue& record : store.all(reminderChoicesKey)) {
        if (DemoStore::idText(record.toObject().value(u"patient_id")) == patientId)
            return record.toObject();
    }
    return std::nullopt;
}

// The patient's own conversations and the groups the patient was linked to.
QJsonArray reminderLinked(const DemoStore& store, const QString& patientId)
{
    // Conversations count only on the "whatsapp" channel. Groups are appended after them and carry
    // no phone, so a client tells the two apart by is_group.
    QJsonArray linked;
    for (const QJsonValue& value : store.all(QStringLiteral("conversations"))) {
        const QJsonObject conversation = value.toObject();
        if (DemoStore::idText(conversation.value(u"patient_id")) == patientId
            && conversation.value(u"channel").toString() == u"whatsapp")
            linked.append(QJsonObject { { "id", conversation.value(u"id") }, { "is_group", false },
                { "subject", conversation.value(u"contact_name") }, { "phone", conversation.value(u"phone") },
                { "archived", conversation.value(u"is_archived").toBool() } });
    }
    for (const QJsonValue& value : store.all(reminderGroupsKey)) {
        const QJsonObject group = value.toObject();
        if (DemoStore::idText(group.value(u"patient_id")) == patientId)
            linked.append(QJsonObject { { "id", group.value(u"id") }, { "is_group", true },
                { "subject", group.value(u"subject") }, { "archived", false } });
    }
    return linked;
}

FakeAnswer reminderGroupRecord(const DemoStore& store, const QString& patientId)
{
    if (!store.find(QStringLiteral("patients"), patientId))
        return DevContext::notFound();
    // Null stands for "no group chosen". It stays when there is no choice record, and also when
    // the stored id matches no group, so a stale choice reads as none.
    QJsonValue chosen = QJsonValue::Null;
    if (const auto choice = reminderChoice(store, patientId)) {
        if (const auto group = store.find(reminderGroupsKey, DemoStore::idText(choice->value(u"conversation_id"))))
            chosen = *group;
    }
    return FakeAnswer::json(QJsonObject { { "groups", store.all(reminderGroupsKey) }, { "conversation", chosen },
        { "linked", reminderLinked(store, patientId) }, { "can_update", true }, { "unavailable", false } });
}

FakeAnswer saveReminderGroup(DemoStore& store, const RecordedRequest& request)
{
    const QString patientId = inboxRouteId(request);
    const QJsonValue wanted = request.json().toObject().value(u"conversation_id");
    // An explicit null clears the choice and skips the lookup. A missing conversation_id is
    // Undefined in Qt, not Null, so it takes the lookup path like any other id.
    if (!wanted.isNull() && !store.find(reminderGroupsKey, DemoStore::idText(wanted)))
        return DevContext::unprocessable(QStringLiteral("Esse grupo não está disponível."));
    // Updating the existing record keeps one choice per patient; creating a second one would leave
    // reminderChoice returning the older match. Clearing stores a null in the record and does not
    // remove it.
    if (const auto choice = reminderChoice(store, patientId))
        store.update(
            reminderChoicesKey, DemoStore::idText(choice->value(u"id")), QJsonObject { { "conversation_id", wanted } });
    else
        store.create(reminderChoicesKey, QJsonObject { { "patient_id", patientId }, { "conversation_id", wanted } });
    return reminderGroupRecord(store, patientId);
}

} // namespace

void registerInboxRoutes(DevContext& context)
{
    context.loadArea(QStringLiteral("inbox"));
    registerInboxConversationRoutes(context);
    // The handlers capture the store itself through this reference, so they stay valid after this
    // function returns as long as the context's store lives.
    DemoStore& store = context.store();
    const QString conversation = QStringLiteral("/v1/atendimento/conversations/{id}");
    const QString reminderGroup = QStringLiteral("/v1/patients/{id}/reminder-group");
    context.onAuthed("GET", reminderGroup,
        [&store](const RecordedRequest& r, const QJsonObject&) { return reminderGroupRecord(store, inboxRouteId(r)); });
    context.onAuthed("PUT", reminderGroup,
        [&store](const RecordedRequest& r, const QJsonObject&) { return saveReminderGroup(store, r); });
    context.onAuthed("GET", conversation + "/reminders", [&store](const RecordedRequest& r, const QJsonObject&) {
        return FakeAnswer::json(QJsonObject {
            { "reminders", ofConversation(store, QStringLiteral("conversation_reminders"), inboxRouteId(r)) } });
    });
    context.onAuthed("POST", conversation + "/reminders", [&store](const RecordedRequest& r, const QJsonObject&) {
        QJsonObject reminder = r.json().toObject();
        // Both inserts come after the body is read and overwrite what the client sent: a reminder
        // belongs to the conversation in the path and starts as not completed.
        reminder.insert("conversation_id", inboxRouteId(r));
        reminder.insert("completed", false);
        return FakeAnswer::json(
            QJsonObject { { "reminder", store.create(QStringLiteral("conversation_reminders"), reminder) } }, 201);
    });
}

} // namespace oravela::dev
