// The staff's team chat: the signed-in member's conversations with their last message and unread count,
// the members, pages of messages older than a created_at text, sending, read marks, the nudge (a
// "team_chat.nudge" notification for the others) and direct conversations made on first use. Outside the
// API, "/dev/team-chat/messages" posts as a colleague. Groups are created, renamed (their avatar an icon on a
// colour or a stored "team_chat_avatar" image), given and relieved of members and left; a message with a
// stored file answers its attachment. `team_chat_demo_settings.json`'s
// `malformed_conversation` adds one conversation of a wrong shape to the list and `failing_media_upload`
// refuses messages with a file.

#include "dev_context.h"
#include "routes/routes.h"

#include <QDateTime>
#include <QJsonArray>

#include <algorithm>

namespace oravela::dev {

namespace {

const QString chatConversations = QStringLiteral("team_chat_conversations");
const QString chatMessages = QStringLiteral("team_chat_messages");
const QString chatMembers = QStringLiteral("team_chat_members");

QString chatParam(const RecordedRequest& request) { return request.params.value(QStringLiteral("id")); }

// Times are parsed instead of compared as text, so "10:00:00Z" and "10:00:00.000Z" on the same day
// are the same moment, and texts with different offsets still sort correctly.
QDateTime chatTime(const QJsonObject& message)
{
    return QDateTime::fromString(message.value(u"created_at").toString(), Qt::ISODateWithMs);
}

// Without participant_ids the array is empty and nobody is a member. Ids are compared as numbers
// here, so an entry stored as text reads as 0 and doesn't match its user.
bool chatHasMember(const QJsonObject& conversation, qint64 userId)
{
    const QJsonArray ids = conversation.value(u"participant_ids").toArray();
    return std::any_of(ids.begin(), ids.end(), [userId](const QJsonValue& id) { return id.toInteger() == userId; });
}

// Answers oldest first, so callers take the newest message from the end and cut pages from there.
// Messages with the same time keep their store order.
QList<QJsonObject> chatMessagesOf(const DemoStore& store, const QString& conversationId)
{
    QList<QJsonObject> messages;
    for (const QJsonValue& value : store.all(chatMessages)) {
        if (DemoStore::idText(value.toObject().value(u"conversation_id")) == conversationId)
            messages.append(value.toObject());
    }
    std::stable_sort(messages.begin(), messages.end(),
        [](const QJsonObject& a, const QJsonObject& b) { return chatTime(a) < chatTime(b); });
    return messages;
}

// A dash stands in for someone who isn't among the chat members, so a message from an unknown
// author still has a name to show.
QString chatMemberName(const DemoStore& store, const QJsonValue& userId)
{
    const auto member = store.find(chatMembers, DemoStore::idText(userId));
    return member ? member->value(u"name").toString() : QStringLiteral("—");
}

// Gives an empty string when the file id isn't in the store. The origin goes in front of the path,
// so a caller that leaves it out gets an address relative to the server.
QString chatStorageUrl(const DemoStore& store, const QString& origin, const QJsonValue& storedFileId)
{
    const auto file = store.find(QStringLiteral("stored_files"), DemoStore::idText(storedFileId));
    return file ? origin + QStringLiteral("/dev-storage/") + file->value(u"storage_key").toString() : QString();
}

// Decides by the start of the mime type: "audio/ogg" is audio, while "application/pdf", video and
// a missing type are all "other".
QString chatAttachmentKind(const QString& mime)
{
    if (mime.startsWith(u"image/"))
        return QStringLiteral("image");
    if (mime.startsWith(u"audio/"))
        return QStringLiteral("audio");
    return QStringLiteral("other");
}

// Takes the message by value and completes that copy, so the stored record keeps only the ids. The
// name is looked up on each answer, which means a member's changed name also shows on old
// messages.
QJsonObject chatMessageAnswer(const DemoStore& store, QJsonObject message, const QString& origin = {})
{
    message.insert(QStringLiteral("user_name"), chatMemberName(store, message.value(u"user_id")));
    const QJsonValue fileId = message.value(u"stored_file_id");
    // A record that already carries an attachment keeps it as stored; without this test the lookup
    // below could replace it.
    if (fileId.isUndefined() || fileId.isNull() || message.contains(u"attachment"))
        return message;
    // A file id that isn't in the store leaves the message without an attachment instead of
    // failing the whole answer.
    if (const auto file = store.find(QStringLiteral("stored_files"), DemoStore::idText(fileId))) {
        const QString url = chatStorageUrl(store, origin, fileId);
        message.insert(QStringLiteral("attachment"),
            QJsonObject { { "kind", chatAttachmentKind(file->value(u"mime_type").toString()) }, { "url", url },
                { "download_url", url }, { "original_name", file->value(u"original_name") } });
    }
    return message;
}

// Counts are kept per user under the id written as text: with {"2": 3}, user 2 has three unread
// and everyone else has 0, because a missing key reads as 0.
qint64 chatUnreadFor(const QJsonObject& conversation, qint64 userId)
{
    return conversation.value(u"unread_by_user").toObject().value(QString::number(userId)).toInteger();
}

// The answer depends on who asks: userId selects the unread count and, for a direct conversation,
// the name. The last message is taken from the messages at each call rather than stored, so it
// can't fall out of step with them.
QJsonObject chatConversationAnswer(const DemoStore& store, const QJsonObject& stored, qint64 userId)
{
    QJsonObject answer = stored;
    // The raw ids and everyone's counts are replaced by the participants' records and the asking
    // user's own count, so nobody is told how much the others have left unread.
    answer.remove(QStringLiteral("participant_ids"));
    answer.remove(QStringLiteral("unread_by_user"));
    QJsonArray participants;
    for (const QJsonValue& id : stored.value(u"participant_ids").toArray()) {
        // Ids without a member record are skipped, so the participants can be fewer than the
        // stored ids.
        if (const auto member = store.find(chatMembers, DemoStore::idText(id)))
            participants.append(*member);
    }
    answer.insert(QStringLiteral("participants"), participants);
    const QString id = DemoStore::idText(stored.value(u"id"));
    const QList<QJsonObject> messages = chatMessagesOf(store, id);
    if (messages.isEmpty()) {
        answer.insert(QStringLiteral("last_message"), QJsonValue::Null);
    } else {
        const QJsonObject& last = messages.last();
        answer.insert(QStringLiteral("last_message"),
            QJsonObject { { "id", last.value(u"id") }, { "body", last.value(u"body") },
                { "created_at", last.value(u"created_at") }, { "user_id", last.value(u"user_id") } });
    }
    // Each side sees the other's name: between users 1 and 2, user 1 gets the name of 2 and user 2
    // the name of 1. The stored name was written from the creator's side and remains only when no
    // other participant is found.
    if (stored.value(u"type").toString() == u"direct") {
        for (const QJsonValue& participant : participants) {
            if (participant.toObject().value(u"id").toInteger() != userId)
                answer.insert(QStringLiteral("name"), participant.toObject().value(u"name"));
        }
    }
    answer.insert(QStringLiteral("unread_count"), chatUnreadFor(stored, userId));
    return answer;
}

// The message stored, with every other member's unread count raised.
QJsonObject chatPost(DemoStore& store, const QJsonObject& conversation, qint64 authorId, const QString& body,
    const QJsonValue& storedFileId, const QString& origin = {})
{
    // Both the signed-in send route and the demo route come through here, so the counts and
    // updated_at change the same way for each. Whether the author belongs to the conversation is
    // for the caller to check.
    const QString id = DemoStore::idText(conversation.value(u"id"));
    // The time is written in UTC with milliseconds, which keeps quickly sent messages apart and
    // can be passed back as `before` when paging.
    QJsonObject message { { "conversation_id", id }, { "user_id", authorId }, { "body", body },
        { "created_at", store.clock().now().toUTC().toString(Qt::ISODateWithMs) } };
    if (!storedFileId.isNull() && !storedFileId.isUndefined())
        message.insert(QStringLiteral("stored_file_id"), storedFileId);
    const QJsonObject created = store.create(chatMessages, message);
    // The new counts start from the conversation record passed in and replace the whole stored
    // map, so the caller must pass a freshly read record or newer counts are lost.
    QJsonObject unread = conversation.value(u"unread_by_user").toObject();
    for (const QJsonValue& member : conversation.value(u"participant_ids").toArray()) {
        // The author's own count isn't touched. With participants 1, 2, 3 and counts {"2": 1}, a
        // message from 1 gives {"2": 2, "3": 1}.
        if (member.toInteger() != authorId) {
            const QString key = QString::number(member.toInteger());
            unread.insert(key, unread.value(key).toInteger() + 1);
        }
    }
    // The conversation takes the message's own time, so updated_at and the last message's
    // created_at agree.
    store.update(chatConversations, id,
        QJsonObject { { "unread_by_user", unread }, { "updated_at", created.value(u"created_at") } });
    return chatMessageAnswer(store, created, origin);
}

std::optional<QJsonObject> chatOfMember(const DemoStore& store, const RecordedRequest& request, const QJsonObject& user)
{
    // A conversation that doesn't exist and one the user isn't part of give the same empty result.
    // The routes turn both into not found, so an outsider can't tell that the conversation exists.
    const auto conversation = store.find(chatConversations, chatParam(request));
    if (!conversation || !chatHasMember(*conversation, user.value(u"id").toInteger()))
        return std::nullopt;
    return conversation;
}

void registerTeamChatLists(DevContext& context)
{
    DemoStore& store = context.store();
    context.onAuthed("GET", QStringLiteral("/v1/team-chat/conversations"),
        [&store](const RecordedRequest&, const QJsonObject& user) {
            const qint64 userId = user.value(u"id").toInteger();
            QJsonArray conversations;
            qint64 total = 0;
            // Conversations are answered in store order; no sorting by updated_at happens here.
            for (const QJsonValue& value : store.all(chatConversations)) {
                if (!chatHasMember(value.toObject(), userId))
                    continue;
                const QJsonObject answer = chatConversationAnswer(store, value.toObject(), userId);
                // The total adds up the counts just answered, so the badge and the list agree. The
                // malformed entry is appended later and doesn't change it.
                total += answer.value(u"unread_count").toInteger();
                conversations.append(answer);
            }
            // The switches are in the single record with id 1; if it is absent, they are all off.
            const auto settings = store.find(QStringLiteral("team_chat_demo_settings"), QStringLiteral("1"));
            if (settings && settings->value(u"malformed_conversation").toBool())
                conversations.append(QJsonObject {
                    { "id", "tcx" }, { "type", "group" }, { "name", "Quebrada" }, { "unread_count", "3" } });
            return FakeAnswer::json(QJsonObject { { "conversations", conversations }, { "total_unread", total } });
        });
    context.onAuthed(
        "GET", QStringLiteral("/v1/team-chat/members"), [&store](const RecordedRequest&, const QJsonObject& user) {
            QJsonArray members;
            for (const QJsonValue& member : store.all(chatMembers)) {
                // The asking user is left out, since the list serves to pick someone else to write
                // to.
                if (member.toObject().value(u"id").toInteger() != user.value(u"id").toInteger())
                    members.append(member);
            }
            return FakeAnswer::json(QJsonObject { { "members", members } });
        });
    context.onAuthed("POST", QStringLiteral("/v1/team-chat/conversations/direct"),
        [&store](const RecordedRequest& request, const QJsonObject& user) {
            const qint64 userId = user.value(u"id").toInteger();
            const QJsonValue other = request.json().toObject().value(u"other_user_id");
            // The other user's id must be a JSON number and a known chat member, otherwise nothing
            // is created.
            if (!other.isDouble() || !store.find(chatMembers, DemoStore::idText(other)))
                return DevContext::unprocessable(QStringLiteral("Membro não encontrado."));
            // An existing direct conversation is reused, whichever of the two began it, so asking
            // again brings back the same messages. The status tells the cases apart: 200 for one
            // found, 201 for one just made.
            for (const QJsonValue& value : store.all(chatConversations)) {
                const QJsonObject conversation = value.toObject();
                if (conversation.value(u"type").toString() == u"direct" && chatHasMember(conversation, userId)
                    && chatHasMember(conversation, other.toInteger()))
                    return FakeAnswer::json(
                        QJsonObject { { "conversation", chatConversationAnswer(store, conversation, userId) } });
            }
            // Both people are participants from the start, so the conversation appears in the
            // other's list before any message is sent, with last_message null.
            const QJsonObject created = store.create(chatConversations,
                QJsonObject { { "type", "direct" }, { "name", chatMemberName(store, other) },
                    { "participant_ids", QJsonArray { userId, other.toInteger() } },
                    { "unread_by_user", QJsonObject() }, { "updated_at", store.clock().nowText() } });
            return FakeAnswer::json(
                QJsonObject { { "conversation", chatConversationAnswer(store, created, userId) } }, 201);
        });
}

void registerTeamChatMessages(DevContext& context)
{
    DemoStore& store = context.store();
    // The origin is read once at registration and copied into the handlers, so the server must
    // already know its address when the routes are added.
    const QString origin = context.server().origin().toString();
    context.onAuthed("GET", QStringLiteral("/v1/team-chat/conversations/{id}/messages"),
        [&store, origin](const RecordedRequest& request, const QJsonObject& user) {
            const auto conversation = chatOfMember(store, request, user);
            if (!conversation)
                return DevContext::notFound();
            QList<QJsonObject> messages = chatMessagesOf(store, chatParam(request));
            const QString before = request.queryValue(QStringLiteral("before"));
            if (!before.isEmpty()) {
                const QDateTime limit = QDateTime::fromString(before, Qt::ISODateWithMs);
                // Only messages strictly older than the limit stay, so a client that passes the
                // created_at of its oldest message doesn't receive that message again.
                messages.erase(std::remove_if(messages.begin(), messages.end(),
                                   [&limit](const QJsonObject& message) { return !(chatTime(message) < limit); }),
                    messages.end());
            }
            // A missing, unreadable, zero or negative limit becomes 1, so the page then holds just
            // the newest message.
            const qsizetype limit = std::max(1, request.queryValue(QStringLiteral("limit")).toInt());
            QJsonArray page;
            // The page is the end of the list, still oldest first: of 50 messages with a limit of
            // 20, indexes 30 to 49 are sent. With fewer messages than the limit it starts at 0.
            for (qsizetype i = std::max<qsizetype>(0, messages.size() - limit); i < messages.size(); ++i)
                page.append(chatMessageAnswer(store, messages.at(i), origin));
            // Fetching messages doesn't mark them as read; the count stays until the read route is
            // called.
            return FakeAnswer::json(QJsonObject { { "messages", page },
                { "unread_count", chatUnreadFor(*conversation, user.value(u"id").toInteger()) } });
        });
    context.onAuthed("POST", QStringLiteral("/v1/team-chat/conversations/{id}/messages"),
        [&store, origin](const RecordedRequest& request, const QJsonObject& user) {
            const auto conversation = chatOfMember(store, request, user);
            if (!conversation)
                return DevContext::notFound();
            const QJsonObject body = request.json().toObject();
            const QString text = body.value(u"body").toString().trimmed();
            const QJsonValue fileId = body.value(u"stored_file_id");
            // A file may be sent without text, but a message needs at least one of the two. Text
            // of only spaces counts as none.
            const bool withFile = !fileId.isNull() && !fileId.isUndefined();
            if (text.isEmpty() && !withFile)
                return DevContext::unprocessable(QStringLiteral("Escreva uma mensagem."));
            const auto settings = store.find(QStringLiteral("team_chat_demo_settings"), QStringLiteral("1"));
            // Refuses before anything is stored, so the failed message neither appears later nor
            // raises a count. Text-only messages still go through with the switch on.
            if (withFile && settings && settings->value(u"failing_media_upload").toBool())
                return DevContext::unprocessable(QStringLiteral("Não foi possível receber o arquivo."));
            const QJsonObject created = chatPost(
                store, *conversation, user.value(u"id").toInteger(), text, body.value(u"stored_file_id"), origin);
            return FakeAnswer::json(QJsonObject { { "chat_message", created } }, 201);
        });
    context.onAuthed("POST", QStringLiteral("/v1/team-chat/conversations/{id}/read"),
        [&store](const RecordedRequest& request, const QJsonObject& user) {
            const auto conversation = chatOfMember(store, request, user);
            if (!conversation)
                return DevContext::notFound();
            // The stored map is replaced as a whole, so it is copied and only this user's entry
            // set to 0; sending that entry alone would drop the other members' counts.
            QJsonObject unread = conversation->value(u"unread_by_user").toObject();
            unread.insert(QString::number(user.value(u"id").toInteger()), 0);
            store.update(chatConversations, chatParam(request), QJsonObject { { "unread_by_user", unread } });
            return FakeAnswer::empty(204);
        });
    context.onAuthed("POST", QStringLiteral("/v1/team-chat/conversations/{id}/nudge"),
        [&store](const RecordedRequest& request, const QJsonObject& user) {
            const auto conversation = chatOfMember(store, request, user);
            if (!conversation)
                return DevContext::notFound();
            // Each other participant gets a notification of their own, so one person reading it
            // doesn't mark it for the rest. The conversation itself isn't changed: no message is
            // added and no unread count goes up.
            for (const QJsonValue& member : conversation->value(u"participant_ids").toArray()) {
                if (member.toInteger() == user.value(u"id").toInteger())
                    continue;
                store.create(QStringLiteral("notifications"),
                    QJsonObject { { "type", "team_chat.nudge" }, { "user_id", member.toInteger() },
                        { "title", QString(user.value(u"name").toString() + QStringLiteral(" chamou sua atenção")) },
                        { "data", QJsonObject { { "conversation_id", chatParam(request) } } },
                        { "read_at", QJsonValue::Null } });
            }
            return FakeAnswer::empty(204);
        });
    // For whoever runs the demo: a colleague (user 2 unless "user_id" says) writes in a conversation (the
    // general room unless "conversation_id" says).
    context.server().on("POST", QStringLiteral("/dev/team-chat/messages"), [&store](const RecordedRequest& request) {
        const QJsonObject given = request.json().toObject();
        // The default applies when the key is missing or isn't text, so a numeric conversation_id
        // also ends up in the general room.
        const QString id = given.value(u"conversation_id").toString(QStringLiteral("tcg"));
        const auto conversation = store.find(chatConversations, id);
        if (!conversation)
            return DevContext::notFound();
        // The author isn't looked up among the participants. When the id isn't one of them, every
        // participant's unread count goes up.
        const qint64 author = given.value(u"user_id").toInteger(2);
        const QString body = given.value(u"body").toString(QStringLiteral("Mensagem de demonstração"));
        // No file is passed, so no attachment address is built and the origin can be left out.
        return FakeAnswer::json(chatPost(store, *conversation, author, body, QJsonValue::Null), 201);
    });
}

// The avatar entries of a create or update: an icon on a colour, or a stored image's address.
void chatApplyAvatar(const DemoStore& store, const QString& origin, const QJsonObject& body, QJsonObject& fields)
{
    // Only keys that were sent are copied, so an update that changes just the name leaves the icon
    // and colour alone.
    for (const char* key : { "avatar_icon", "avatar_color" }) {
        if (body.contains(QLatin1String(key)))
            fields.insert(QLatin1String(key), body.value(QLatin1String(key)));
    }
    // An image takes precedence over an icon for avatar_url. An icon sent without an image sets
    // the address to null, because the old picture would otherwise remain beside the new icon;
    // with neither, the address isn't touched.
    const QJsonValue fileId = body.value(u"stored_file_id");
    if (!fileId.isNull() && !fileId.isUndefined())
        fields.insert(QStringLiteral("avatar_url"), chatStorageUrl(store, origin, fileId));
    else if (body.contains(u"avatar_icon"))
        fields.insert(QStringLiteral("avatar_url"), QJsonValue::Null);
}

// Making a group is open to any signed-in user. The other routes here first require that the
// caller is a participant and that the conversation is a group, and answer not found when either
// fails, so direct conversations can't be renamed, left or given more people.
void registerTeamChatGroups(DevContext& context)
{
    DemoStore& store = context.store();
    const QString origin = context.server().origin().toString();
    context.onAuthed("POST", QStringLiteral("/v1/team-chat/conversations/groups"),
        [&store, origin](const RecordedRequest& request, const QJsonObject& user) {
            const QJsonObject body = request.json().toObject();
            const QString name = body.value(u"name").toString().trimmed();
            if (name.isEmpty())
                return DevContext::unprocessable(QStringLiteral("Informe o nome do grupo."));
            const qint64 userId = user.value(u"id").toInteger();
            // The creator goes in first and is skipped if also listed in member_ids, so a group
            // always has its maker as a participant, even when no one else was chosen.
            QJsonArray ids { userId };
            for (const QJsonValue& id : body.value(u"member_ids").toArray()) {
                // Ids that aren't chat members are dropped without an error, so the answer's
                // participants show who was really added.
                if (id.toInteger() != userId && store.find(chatMembers, DemoStore::idText(id)))
                    ids.append(id.toInteger());
            }
            QJsonObject fields { { "type", "group" }, { "name", name }, { "participant_ids", ids },
                { "unread_by_user", QJsonObject() }, { "updated_at", store.clock().nowText() } };
            // Adds the avatar keys to the same record before it is stored, so the group is created
            // in one write.
            chatApplyAvatar(store, origin, body, fields);
            const QJsonObject created = store.create(chatConversations, fields);
            return FakeAnswer::json(
                QJsonObject { { "conversation", chatConversationAnswer(store, created, userId) } }, 201);
        });
    context.onAuthed("PATCH", QStringLiteral("/v1/team-chat/conversations/{id}"),
        [&store, origin](const RecordedRequest& request, const QJsonObject& user) {
            const auto conversation = chatOfMember(store, request, user);
            if (!conversation || conversation->value(u"type").toString() != u"group")
                return DevContext::notFound();
            const QJsonObject body = request.json().toObject();
            QJsonObject fields;
            // The name is optional in an update, but a sent one can't be blank. The refusal comes
            // before the update, so a bad name also holds back an avatar change from the same
            // request.
            if (body.contains(u"name")) {
                const QString name = body.value(u"name").toString().trimmed();
                if (name.isEmpty())
                    return DevContext::unprocessable(QStringLiteral("Informe o nome do grupo."));
                fields.insert(QStringLiteral("name"), name);
            }
            chatApplyAvatar(store, origin, body, fields);
            // If the update gives no record back, the answer falls back to the conversation as it
            // was read above.
            const QJsonObject updated
                = store.update(chatConversations, chatParam(request), fields).value_or(*conversation);
            return FakeAnswer::json(QJsonObject {
                { "conversation", chatConversationAnswer(store, updated, user.value(u"id").toInteger()) } });
        });
    context.onAuthed("POST", QStringLiteral("/v1/team-chat/conversations/{id}/members"),
        [&store](const RecordedRequest& request, const QJsonObject& user) {
            const auto conversation = chatOfMember(store, request, user);
            if (!conversation || conversation->value(u"type").toString() != u"group")
                return DevContext::notFound();
            QJsonArray ids = conversation->value(u"participant_ids").toArray();
            for (const QJsonValue& id : request.json().toObject().value(u"member_ids").toArray()) {
                // The stored participants and the list being built are both checked, so an id that
                // is already in the group or repeated in the request is added once: [4, 4] adds a
                // single 4.
                if (store.find(chatMembers, DemoStore::idText(id)) && !chatHasMember(*conversation, id.toInteger())
                    && !ids.contains(QJsonValue(id.toInteger())))
                    ids.append(id.toInteger());
            }
            // New members start with no unread entry, which reads as 0, and the messages from
            // before they joined are open to them.
            const QJsonObject updated
                = store.update(chatConversations, chatParam(request), QJsonObject { { "participant_ids", ids } })
                      .value_or(*conversation);
            return FakeAnswer::json(QJsonObject {
                { "conversation", chatConversationAnswer(store, updated, user.value(u"id").toInteger()) } });
        });
    context.onAuthed("DELETE", QStringLiteral("/v1/team-chat/conversations/{id}/members/{member}"),
        [&store](const RecordedRequest& request, const QJsonObject& user) {
            const auto conversation = chatOfMember(store, request, user);
            if (!conversation || conversation->value(u"type").toString() != u"group")
                return DevContext::notFound();
            // Text that isn't a number becomes 0. An id that matches no participant changes
            // nothing, and the answer is still 204.
            const qint64 removed = request.params.value(QStringLiteral("member")).toLongLong();
            QJsonArray ids;
            for (const QJsonValue& id : conversation->value(u"participant_ids").toArray()) {
                if (id.toInteger() != removed)
                    ids.append(id);
            }
            // Only the participant list is rewritten. The removed person's messages stay, and so
            // does their unread entry: it stops growing, and is what they see if they are added
            // again.
            store.update(chatConversations, chatParam(request), QJsonObject { { "participant_ids", ids } });
            return FakeAnswer::empty(204);
        });
    context.onAuthed("POST", QStringLiteral("/v1/team-chat/conversations/{id}/leave"),
        [&store](const RecordedRequest& request, const QJsonObject& user) {
            const auto conversation = chatOfMember(store, request, user);
            if (!conversation || conversation->value(u"type").toString() != u"group")
                return DevContext::notFound();
            // Leaving is removing oneself. The group and its messages stay in the store even after
            // the last one leaves, but with no participants chatOfMember no longer gives it to
            // anyone.
            QJsonArray ids;
            for (const QJsonValue& id : conversation->value(u"participant_ids").toArray()) {
                if (id.toInteger() != user.value(u"id").toInteger())
                    ids.append(id);
            }
            store.update(chatConversations, chatParam(request), QJsonObject { { "participant_ids", ids } });
            return FakeAnswer::empty(204);
        });
}

} // namespace

void registerTeamChatRoutes(DevContext& context)
{
    // The area is set up before the three groups of routes, which all work on the same store, so
    // what one writes, such as an unread count, the others read on the next request.
    context.useArea(QStringLiteral("team_chat"));
    registerTeamChatLists(context);
    registerTeamChatMessages(context);
    registerTeamChatGroups(context);
}

} // namespace oravela::dev
