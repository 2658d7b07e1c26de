// The inbox's conversations and their messages as the WhatsApp page and the inbox read them: each answer
// carries the linked patient and the owner looked up by id, the list filters and pages like the service (the
// newest first, up to `limit`), and the list and the threads answer `unchanged` to the stamp of an answer
// that has not changed since. The WhatsApp switches (`whatsapp_demo_settings.json`) make archiving a no-op
// and refuse sending. A sent message can be deleted for everyone within a day; tags are put and taken.

#include "dev_context.h"
#include "routes/routes.h"
#include "text_fold.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

namespace oravela::dev {

namespace {

const QString conversationRecords = QStringLiteral("conversations");
const QString messageRecords = QStringLiteral("conversation_messages");

QString conversationRouteId(const RecordedRequest& request) { return request.params.value(QStringLiteral("id")); }

// A missing settings record or key means off, and so does any value other than a JSON true.
bool conversationSwitch(const DemoStore& store, QStringView key)
{
    const auto settings = store.find(QStringLiteral("whatsapp_demo_settings"), QStringLiteral("1"));
    return settings && settings->value(key) == QJsonValue(true);
}

// A key that is absent reads as undefined and one stored as null reads as null; both mean "not
// set" here. An empty text, 0 or false still counts as a value.
bool hasConversationValue(const QJsonObject& record, QStringView key)
{
    const QJsonValue value = record.value(key);
    return !value.isUndefined() && !value.isNull();
}

QString conversationStamp(const QJsonValue& answer)
{
    // QJsonDocument takes an object or an array at the top, so the wrapper lets any JSON value be
    // stamped. QJsonObject keeps its keys sorted, so equal data gives equal bytes and the same
    // stamp. The 16 hex digits kept are the first 8 bytes of the hash.
    const QByteArray text = QJsonDocument(QJsonObject { { "answer", answer } }).toJson(QJsonDocument::Compact);
    return QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Sha1).toHex().left(16));
}

// Gives the thread oldest first, an order that the paging in conversationMessages depends on. An
// unknown conversation gives an empty array.
QJsonArray messagesOf(const DemoStore& store, const QString& conversationId)
{
    QList<QJsonObject> kept;
    for (const QJsonValue& value : store.all(messageRecords)) {
        if (DemoStore::idText(value.toObject().value(u"conversation_id")) == conversationId)
            kept.append(value.toObject());
    }
    // Instants are UTC texts of one form, so their text order is their time order.
    std::stable_sort(kept.begin(), kept.end(), [](const QJsonObject& a, const QJsonObject& b) {
        // The sort is stable, so messages of the same instant stay in the order the store gave
        // them and the stamp does not waver between two reads.
        return a.value(u"created_at").toString() < b.value(u"created_at").toString();
    });
    QJsonArray messages;
    for (const QJsonObject& message : kept)
        messages.append(message);
    return messages;
}

// What the service works out for every answer: the patient and the owner by id, and the count of a thread
// the demo holds.
QJsonObject withConversationDerived(const DemoStore& store, QJsonObject conversation)
{
    // The conversation came in by value, so what is added here goes into the answer and not into
    // the store. The patient stays null when no id is set or the id finds no record, which keeps
    // the key present in every answer.
    QJsonValue patient = QJsonValue::Null;
    if (hasConversationValue(conversation, u"patient_id")) {
        if (const auto found
            = store.find(QStringLiteral("patients"), DemoStore::idText(conversation.value(u"patient_id"))))
            patient = QJsonObject { { "id", found->value(u"id") }, { "full_name", found->value(u"full_name") },
                { "photo_url", found->value(u"photo_url") }, { "phone", found->value(u"phone") } };
    }
    conversation.insert(QStringLiteral("patient"), patient);
    QJsonValue assignee = QJsonValue::Null;
    if (hasConversationValue(conversation, u"assigned_to")) {
        if (const auto user
            = store.find(QStringLiteral("users"), DemoStore::idText(conversation.value(u"assigned_to"))))
            assignee = QJsonObject { { "id", user->value(u"id") }, { "name", user->value(u"name") } };
    }
    conversation.insert(QStringLiteral("assignee"), assignee);
    const QString id = DemoStore::idText(conversation.value(u"id"));
    const QJsonArray all = store.all(messageRecords);
    // Ids are compared as text on both sides, through the same helper that messagesOf uses, so the
    // count agrees with the thread it returns.
    const auto held = std::count_if(all.begin(), all.end(), [&id](const QJsonValue& message) {
        return DemoStore::idText(message.toObject().value(u"conversation_id")) == id;
    });
    // With no message held, the record's own count is left alone: a stored 42 stays 42 for a
    // thread without messages, but becomes 3 once three are held.
    if (held > 0)
        conversation.insert(QStringLiteral("messages_count"), held);
    return conversation;
}

// Either mark is enough, so a record that carries only the flag or only the date is archived too.
// updateConversation writes both together to keep them in step.
bool conversationIsArchived(const QJsonObject& conversation)
{
    return conversation.value(u"is_archived") == QJsonValue(true) || hasConversationValue(conversation, u"archived_at");
}

// A conversation with a patient and a `lead` object can appear under both "leads" and "patients",
// while "unlinked" wants neither of the two.
bool conversationMatchesContact(const DemoStore& store, const QJsonObject& conversation, const QString& contact)
{
    const bool linked = hasConversationValue(conversation, u"patient_id");
    const bool lead = conversation.value(u"lead").isObject();
    if (contact == u"leads")
        return lead;
    if (contact == u"unlinked")
        return !linked && !lead;
    // Settles two cases at once: "patients" without a linked patient gives false, and a value that
    // is none of the three names gives true, so an unknown filter hides nothing. Only "patients"
    // with a link goes on to the lookup.
    if (contact != u"patients" || !linked)
        return contact != u"patients";
    // A link to a patient who is not in the store does not match. An inactive patient is left out
    // too, but a record without `is_active` counts as active.
    const auto patient = store.find(QStringLiteral("patients"), DemoStore::idText(conversation.value(u"patient_id")));
    return patient && patient->value(u"is_active") != QJsonValue(false);
}

// Expects a conversation that has already been through withConversationDerived, because the search
// reads the patient's name from it. The filters add up: the first one that fails rules the
// conversation out.
bool conversationMatches(const DemoStore& store, const QJsonObject& conversation, const RecordedRequest& request)
{
    const auto asked = [&request](const char* key) { return request.query.hasQueryItem(QString::fromLatin1(key)); };
    const auto value = [&request](const char* key) { return request.queryValue(QString::fromLatin1(key)); };
    const auto same = [&conversation](QStringView key, const QString& wanted) {
        return DemoStore::idText(conversation.value(key)) == wanted;
    };
    // `asked` tests whether the parameter is present, not whether it has a value, so a parameter
    // sent empty is still compared. One left out does not filter.
    if ((asked("channel") && !same(u"channel", value("channel")))
        || (asked("status") && !same(u"status", value("status")))
        || (asked("patient_id") && !same(u"patient_id", value("patient_id")))
        || (asked("instance_id") && !same(u"whatsapp_instance_id", value("instance_id")))
        || (asked("assigned_to") && !same(u"assigned_to", value("assigned_to"))))
        return false;
    // Three outcomes: `archived=1` keeps the archived ones, any other value keeps the rest, and
    // without the parameter both kinds are listed.
    if (asked("archived") && conversationIsArchived(conversation) != (value("archived") == u"1"))
        return false;
    // Unlike `archived`, this filter and the next act only on "1"; `unread=0` does not ask for the
    // read ones.
    if (value("unread") == u"1" && conversation.value(u"unread_count").toInt() <= 0)
        return false;
    if (value("unassigned") == u"1" && hasConversationValue(conversation, u"assigned_to"))
        return false;
    if (asked("contact") && !conversationMatchesContact(store, conversation, value("contact")))
        return false;
    if (!socialInboxConversationMatches(conversation, request))
        return false;
    // The search term and the texts are folded alike, so they are compared in the same form. A
    // term of blanks is trimmed to nothing and matches every conversation that passed the filters.
    const QString search = foldedText(value("q").trimmed());
    if (search.isEmpty())
        return true;
    const QJsonObject patient = conversation.value(u"patient").toObject();
    const QStringList texts { conversation.value(u"contact_name").toString(), conversation.value(u"phone").toString(),
        conversation.value(u"subject").toString(), conversation.value(u"last_message_preview").toString(),
        patient.value(u"full_name").toString() };
    // The texts are searched one by one, so a term cannot match across the end of one and the
    // start of the next.
    return std::any_of(
        texts.cbegin(), texts.cend(), [&search](const QString& text) { return foldedText(text).contains(search); });
}

FakeAnswer conversationList(const DemoStore& store, const RecordedRequest& request)
{
    QList<QJsonObject> found;
    for (const QJsonValue& value : store.all(conversationRecords)) {
        // Derived before the match, since the search needs the patient, and before the stamp, so a
        // renamed patient also changes the stamp of a list that shows them.
        const QJsonObject conversation = withConversationDerived(store, value.toObject());
        if (conversationMatches(store, conversation, request))
            found.append(conversation);
    }
    // A conversation without messages has no `last_message_at`; its creation time takes over, so a
    // new one is sorted among the recent ones instead of sinking to the end.
    const auto activity = [](const QJsonObject& conversation) {
        const QString last = conversation.value(u"last_message_at").toString();
        return last.isEmpty() ? conversation.value(u"created_at").toString() : last;
    };
    std::stable_sort(found.begin(), found.end(),
        [&activity](const QJsonObject& a, const QJsonObject& b) { return activity(a) > activity(b); });
    bool limited = false;
    // A missing limit, or one that is no number, leaves `limited` false and the whole list is
    // answered. A limit of 0 gives an empty list, as the test below stops before the first append.
    const qsizetype limit = request.queryValue(QStringLiteral("limit")).toLongLong(&limited);
    QJsonArray conversations;
    for (const QJsonObject& conversation : found) {
        if (limited && conversations.size() >= limit)
            break;
        conversations.append(conversation);
    }
    // Taken after filtering, sorting and cutting, so the stamp speaks for this very answer: a
    // change beyond the limit does not alter it, and a stamp from another query matches only if
    // the lists are equal.
    const QString stamp = conversationStamp(conversations);
    if (!request.queryValue(QStringLiteral("stamp")).isEmpty() && request.queryValue(QStringLiteral("stamp")) == stamp)
        return FakeAnswer::json(QJsonObject { { "unchanged", true }, { "stamp", stamp } });
    return FakeAnswer::json(QJsonObject { { "conversations", conversations }, { "stamp", stamp } });
}

FakeAnswer conversationAnswer(const DemoStore& store, const QJsonObject& conversation, int status = 200)
{
    return FakeAnswer::json(QJsonObject { { "conversation", withConversationDerived(store, conversation) } }, status);
}

FakeAnswer createConversation(DemoStore& store, const RecordedRequest& request)
{
    const QJsonObject body = request.json().toObject();
    // The starting state of a new record. The keys of the body are picked one by one below, so an
    // unexpected key is not stored.
    QJsonObject record { { "channel", body.value(u"channel").toString(QStringLiteral("whatsapp")) },
        { "status", "open" }, { "is_archived", false }, { "archived_at", QJsonValue::Null }, { "is_group", false },
        { "unread_count", 0 }, { "messages_count", 0 }, { "tags", QJsonArray() }, { "whatsapp_team_id", "tm1" },
        { "last_message_preview", QJsonValue::Null }, { "last_message_at", QJsonValue::Null } };
    // A linked patient supplies the name and the phone, and a `phone` in the body is then ignored.
    // An id that finds no patient refuses the request before anything is created.
    if (hasConversationValue(body, u"patient_id")) {
        const auto patient = store.find(QStringLiteral("patients"), DemoStore::idText(body.value(u"patient_id")));
        if (!patient)
            return DevContext::unprocessable(QStringLiteral("Paciente não encontrado."));
        record.insert(QStringLiteral("patient_id"), DemoStore::idText(body.value(u"patient_id")));
        record.insert(QStringLiteral("contact_name"), patient->value(u"full_name"));
        record.insert(QStringLiteral("phone"), patient->value(u"phone"));
    } else {
        const QString phone = body.value(u"phone").toString();
        // Only digits count, not brackets, blanks or dashes: "(11) 5555-0100" has 10 and passes,
        // "5555-0100" has 8 and is refused for WhatsApp.
        const auto digits = std::count_if(phone.cbegin(), phone.cend(), [](QChar c) { return c.isDigit(); });
        // Only a WhatsApp conversation needs a number to reach; the inbox also opens phone and in-person ones.
        if (digits < 10 && record.value(u"channel").toString() == u"whatsapp")
            return DevContext::unprocessable(QStringLiteral("Informe um telefone válido."));
        record.insert(QStringLiteral("patient_id"), QJsonValue::Null);
        record.insert(QStringLiteral("phone"), phone);
    }
    if (body.contains(u"subject"))
        record.insert(QStringLiteral("subject"), body.value(u"subject"));
    const QString instanceId = body.value(u"whatsapp_instance_id").toString(QStringLiteral("w1"));
    record.insert(QStringLiteral("whatsapp_instance_id"), instanceId);
    // Name and phone of the instance are copied once, at creation; withConversationDerived does
    // not renew them as it does the patient. An instance not found leaves the id alone and does
    // not stop the creation.
    if (const auto instance = store.find(QStringLiteral("whatsapp_instances"), instanceId))
        record.insert(QStringLiteral("whatsapp_instance"),
            QJsonObject {
                { "id", instanceId }, { "name", instance->value(u"name") }, { "phone", instance->value(u"phone") } });
    return conversationAnswer(store, store.create(conversationRecords, record), 201);
}

FakeAnswer updateConversation(DemoStore& store, const RecordedRequest& request)
{
    const QString id = conversationRouteId(request);
    const auto current = store.find(conversationRecords, id);
    if (!current)
        return DevContext::notFound();
    // The body itself becomes the change. `archived` and `read` are requests rather than stored
    // fields, so they are taken out and translated; the other keys go through as sent, apart from
    // `id`.
    QJsonObject changes = request.json().toObject();
    if (changes.contains(u"archived")) {
        // `take` removes the key even when the switch is on, so a request that only archives then
        // leaves nothing to write.
        const bool archived = changes.take(QStringLiteral("archived")).toBool();
        // The switch stands for a service that does not know archiving yet: it answers the record unchanged.
        if (!conversationSwitch(store, u"archive_unsupported")) {
            changes.insert(QStringLiteral("is_archived"), archived);
            changes.insert(
                QStringLiteral("archived_at"), archived ? QJsonValue(store.clock().nowText()) : QJsonValue::Null);
        }
    }
    if (changes.contains(u"read")) {
        const bool read = changes.take(QStringLiteral("read")).toBool();
        // Marking as unread must leave at least 1, or the `unread` filter would miss the
        // conversation: a count of 0 becomes 1, while 5 stays 5.
        changes.insert(QStringLiteral("unread_count"), read ? 0 : std::max(1, current->value(u"unread_count").toInt()));
    }
    if (changes.contains(u"agent_paused") && current->value(u"agent").isObject()) {
        // The attendant's own view follows the pause, as the service reports it.
        QJsonObject agent = current->value(u"agent").toObject();
        const bool paused = changes.value(u"agent_paused").toBool();
        agent.insert(QStringLiteral("paused"), paused);
        // Only "active" and "paused" change places. Any other status is kept, with just the
        // `paused` flag altered.
        if (agent.value(u"status").toString() == u"active" || agent.value(u"status").toString() == u"paused")
            agent.insert(QStringLiteral("status"), paused ? QStringLiteral("paused") : QStringLiteral("active"));
        changes.insert(QStringLiteral("agent"), agent);
    }
    // The route decides which record is written, so an `id` in the body must not reach it. This
    // comes before the emptiness test, so a body holding nothing else writes nothing.
    changes.remove(QStringLiteral("id"));
    return conversationAnswer(store, changes.isEmpty() ? *current : *store.update(conversationRecords, id, changes));
}

FakeAnswer conversationMessages(DemoStore& store, const RecordedRequest& request)
{
    const QString id = conversationRouteId(request);
    std::optional<QJsonObject> conversation = store.find(conversationRecords, id);
    if (!conversation)
        return DevContext::notFound();
    // Done before the answer is built, so the conversation sent back already shows 0 unread. A
    // count that is 0 already causes no write.
    if (request.queryValue(QStringLiteral("mark_read")) == u"1" && conversation->value(u"unread_count").toInt() != 0)
        conversation = store.update(conversationRecords, id, QJsonObject { { "unread_count", 0 } });
    QJsonArray messages = messagesOf(store, id);
    const QString before = request.queryValue(QStringLiteral("before"));
    if (!before.isEmpty()) {
        QJsonArray older;
        // Keeps what comes before the named message in the sorted thread, without the message
        // itself. An id that is not in the thread never stops the loop, so the whole thread
        // remains.
        for (const QJsonValue& message : messages) {
            if (DemoStore::idText(message.toObject().value(u"id")) == before)
                break;
            older.append(message);
        }
        messages = older;
    }
    bool limited = false;
    const qsizetype limit = request.queryValue(QStringLiteral("limit")).toLongLong(&limited);
    const bool hasMore = limited && messages.size() > limit;
    QJsonArray page;
    // The page is the newest end of what is left, still oldest first. With 7 messages and a limit
    // of 3 it starts at index 4 and gives 4, 5 and 6; asking again with `before` set to message 4
    // gives 1, 2 and 3, and a third time gives 0 with `has_more` false.
    for (qsizetype at = hasMore ? messages.size() - limit : 0; at < messages.size(); ++at)
        page.append(messages.at(at));
    const QJsonObject derived = withConversationDerived(store, *conversation);
    // The stamp covers the conversation and `has_more` besides the page, so new tags or a new
    // owner also count as a change.
    const QString stamp = conversationStamp(QJsonArray { page, derived, hasMore });
    // Only the newest page can be answered as unchanged; a request for older messages gets its
    // page in full.
    if (before.isEmpty() && request.queryValue(QStringLiteral("stamp")) == stamp)
        return FakeAnswer::json(QJsonObject { { "unchanged", true }, { "stamp", stamp }, { "conversation", derived } });
    return FakeAnswer::json(
        QJsonObject { { "conversation", derived }, { "messages", page }, { "has_more", hasMore }, { "stamp", stamp } });
}

// Goes by the start of the MIME type alone; anything else, an empty type included, is a document.
QString messageMediaType(const QString& mime)
{
    if (mime.startsWith(u"image/"))
        return QStringLiteral("image");
    if (mime.startsWith(u"audio/"))
        return QStringLiteral("audio");
    if (mime.startsWith(u"video/"))
        return QStringLiteral("video");
    return QStringLiteral("document");
}

FakeAnswer sendMessage(DemoStore& store, const RecordedRequest& request)
{
    const QString id = conversationRouteId(request);
    if (!store.find(conversationRecords, id))
        return DevContext::notFound();
    // Refused before anything is stored, so neither the thread nor the conversation's preview
    // changes.
    if (conversationSwitch(store, u"refuse_sending"))
        return DevContext::unprocessable(
            QStringLiteral("O número da clínica está desconectado. Reconecte o WhatsApp para enviar."));
    // The body is the base of the message, and the two inserts below overwrite what it says about
    // its conversation and its delivery. The route therefore decides the thread.
    QJsonObject message = request.json().toObject();
    message.insert(QStringLiteral("conversation_id"), id);
    message.insert(QStringLiteral("delivery_status"), QStringLiteral("sent"));
    if (hasConversationValue(message, u"stored_file_id")) {
        // The file's summary and media type are copied into the message. If the file is not found,
        // both are left as sent and the message is still created.
        if (const auto file
            = store.find(QStringLiteral("stored_files"), DemoStore::idText(message.value(u"stored_file_id")))) {
            message.insert(QStringLiteral("stored_file"),
                QJsonObject { { "id", file->value(u"id") }, { "mime_type", file->value(u"mime_type") },
                    { "original_name", file->value(u"original_name") } });
            message.insert(QStringLiteral("media_type"), messageMediaType(file->value(u"mime_type").toString()));
        }
    }
    const QJsonObject created = store.create(messageRecords, message);
    const QString body = message.value(u"body").toString();
    // Comes after the creation because it takes the time from the created record. That keeps
    // `last_message_at` equal to the message's own time and moves the conversation up in
    // conversationList. A message without text previews as an attachment.
    store.update(conversationRecords, id,
        QJsonObject { { "last_message_preview", body.isEmpty() ? QStringLiteral("Anexo") : body },
            { "last_message_at", created.value(u"created_at") } });
    return FakeAnswer::json(QJsonObject { { "message", created } }, 201);
}

// WhatsApp lets a sent message be deleted for everyone only for a while; the demo refuses older ones.
constexpr qint64 revokeWindowSeconds = 24 * 3600;

FakeAnswer revokeMessage(DemoStore& store, const RecordedRequest& request)
{
    const QString id = conversationRouteId(request);
    const QString messageId = request.params.value(QStringLiteral("mid"));
    const auto message = store.find(messageRecords, messageId);
    // A message of another conversation is answered as not found, just like an id that does not
    // exist.
    if (!message || DemoStore::idText(message->value(u"conversation_id")) != id)
        return DevContext::notFound();
    if (message->value(u"direction").toString() != u"out")
        return DevContext::unprocessable(QStringLiteral("Só é possível apagar mensagens enviadas pela clínica."));
    const QDateTime sent = QDateTime::fromString(message->value(u"created_at").toString(), Qt::ISODateWithMs);
    // A time that cannot be read is refused like an old one. The window is 86400 seconds by the
    // store's clock: a message exactly that old can still be deleted, one of 86401 seconds cannot.
    if (!sent.isValid() || sent.secsTo(store.clock().now()) > revokeWindowSeconds)
        return DevContext::unprocessable(
            QStringLiteral("O WhatsApp não permite mais apagar esta mensagem: ela foi enviada há muito tempo."));
    // The message stays in the store, marked as revoked, so it still appears in the thread and in
    // its count.
    return FakeAnswer::json(
        QJsonObject { { "message", *store.update(messageRecords, messageId, QJsonObject { { "revoked", true } }) } });
}

// A conversation's tags are copies of the clinic's tag definitions, so a tag keeps its name and colour.
FakeAnswer changeConversationTags(DemoStore& store, const RecordedRequest& request, bool attach)
{
    const QString id = conversationRouteId(request);
    const auto conversation = store.find(conversationRecords, id);
    if (!conversation)
        return DevContext::notFound();
    // Attaching names the tag in the body, detaching names it in the path.
    const QString tagId = attach ? DemoStore::idText(request.json().toObject().value(u"tag_definition_id"))
                                 : request.params.value(QStringLiteral("tag"));
    QJsonArray tags;
    for (const QJsonValue& tag : conversation->value(u"tags").toArray()) {
        // The tag is left out in both cases. Attaching then appends a fresh copy, so a tag is
        // never doubled: tags a, b with a attached again become b, a, with the name and colour a
        // has now. Detaching one that is not there changes nothing.
        if (DemoStore::idText(tag.toObject().value(u"id")) != tagId)
            tags.append(tag);
    }
    if (attach) {
        // An unknown definition returns before the update below, so the stored tags stay as they
        // were.
        const auto definition = store.find(QStringLiteral("conversation_tags"), tagId);
        if (!definition)
            return DevContext::unprocessable(QStringLiteral("Etiqueta não encontrada."));
        tags.append(*definition);
    }
    store.update(conversationRecords, id, QJsonObject { { "tags", tags } });
    return FakeAnswer::json(QJsonObject { { "tags", tags } });
}

} // namespace

void registerInboxConversationRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    const QString list = QStringLiteral("/v1/atendimento/conversations");
    // The names in braces are the keys the handlers read back: `id` in conversationRouteId, `mid`
    // in revokeMessage and `tag` in changeConversationTags. Renaming one here means renaming it
    // there.
    const QString one = list + QStringLiteral("/{id}");
    context.onAuthed(
        "GET", list, [&store](const RecordedRequest& r, const QJsonObject&) { return conversationList(store, r); });
    context.onAuthed(
        "POST", list, [&store](const RecordedRequest& r, const QJsonObject&) { return createConversation(store, r); });
    // The lookup is by the raw record; conversationAnswer then adds patient, owner and count, so
    // this answer has the same form as an entry of the list.
    context.onAuthed("GET", one, [&store](const RecordedRequest& r, const QJsonObject&) {
        const auto conversation = store.find(conversationRecords, conversationRouteId(r));
        return conversation ? conversationAnswer(store, *conversation) : DevContext::notFound();
    });
    context.onAuthed(
        "PUT", one, [&store](const RecordedRequest& r, const QJsonObject&) { return updateConversation(store, r); });
    context.onAuthed("GET", one + QStringLiteral("/messages"),
        [&store](const RecordedRequest& r, const QJsonObject&) { return conversationMessages(store, r); });
    context.onAuthed("POST", one + QStringLiteral("/messages"),
        [&store](const RecordedRequest& r, const QJsonObject&) { return sendMessage(store, r); });
    context.onAuthed("DELETE", one + QStringLiteral("/messages/{mid}"),
        [&store](const RecordedRequest& r, const QJsonObject&) { return revokeMessage(store, r); });
    // Both tag routes share one function, and the last argument tells it whether to attach or
    // detach.
    context.onAuthed("POST", one + QStringLiteral("/tags"),
        [&store](const RecordedRequest& r, const QJsonObject&) { return changeConversationTags(store, r, true); });
    context.onAuthed("DELETE", one + QStringLiteral("/tags/{tag}"),
        [&store](const RecordedRequest& r, const QJsonObject&) { return changeConversationTags(store, r, false); });
}

} // namespace oravela::dev
