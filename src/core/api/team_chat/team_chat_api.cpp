/*
 * Carries the team chat: conversations, members, groups and messages, with requests under
 * `team-chat`. Most calls that change a conversation answer with it, read from "conversation",
 * while leaving, reading, nudging and removing a member answer with nothing. Creating and editing
 * a group share teamChatGroupBody, and a page of messages is checked and converted by
 * teamChatPageFrom.
 */
#include "core/api/team_chat/team_chat_api.h"

#include "core/api/area_provider.h"
#include "core/api/request_failure.h"

namespace oravela {

namespace {

// Without an action this is the conversation itself, as used to edit a group; with one, such as
// u"leave", the action is added as the last element.
QString teamChatPath(const QString& conversationId, QStringView action = {})
{
    if (action.isEmpty())
        return apiPath({ u"team-chat", u"conversations", conversationId });
    return apiPath({ u"team-chat", u"conversations", conversationId, action });
}

// The avatar's fields are laid beside the others, not nested under a key: the name "A" with the
// avatar {"k": 1} gives {"name": "A", "k": 1}. An avatar without fields therefore sends the same
// body as no avatar. `body` is taken by value so that callers can move theirs in.
QJsonObject teamChatGroupBody(JsonBody body, const std::optional<QJsonObject>& avatar)
{
    if (avatar) {
        for (auto it = avatar->begin(); it != avatar->end(); ++it)
            body.put(it.key(), it.value());
    }
    return body.toObject();
}

TeamChatMessagePage teamChatPageFrom(const QJsonValue& body)
{
    // The body must be an object before any field is read; the messages and the count are both
    // taken from it.
    const QJsonObject reply = requireObject(body, QStringLiteral("resposta"));
    TeamChatMessagePage page;
    page.messages = requireList(reply.value(u"messages"), QStringLiteral("messages"), Absent::IsEmpty);
    const QJsonValue unread = reply.value(u"unread_count");
    // A missing or null count is accepted and leaves `unreadCount` at its initial value, with the
    // messages already in the page. A count of 0 is not treated as missing and goes on to be
    // checked and stored.
    if (unread.isUndefined() || unread.isNull())
        return page;
    const std::optional<qint64> count = jsonIdAsInt(unread);
    // Only whole JSON numbers pass. The text "3" fails isDouble, and 3.5 fails the comparison
    // because no integer converts back to it, while 3 passes. `!count` has to stand before
    // `*count`, since reading an empty optional is undefined.
    if (!unread.isDouble() || !count || double(*count) != unread.toDouble())
        throw ResponseTypeError(QStringLiteral("unread_count"));
    page.unreadCount = *count;
    return page;
}

} // namespace

const Provider<TeamChatApi> teamChatApiProvider { "teamChatApiProvider", areaOnHttpClient<TeamChatApi> };

TeamChatApi::TeamChatApi(HttpClient& http)
    : m_api(http)
{
}

QCoro::Task<QJsonObject> TeamChatApi::getTeamChatConversations() const
{
    return m_api.fetchObject(ApiRequest::get(apiPath({ u"team-chat", u"conversations" })));
}

QCoro::Task<JsonList> TeamChatApi::getTeamChatMembers() const
{
    return m_api.fetchList(ApiRequest::get(apiPath({ u"team-chat", u"members" })), "members", Absent::IsEmpty);
}

QCoro::Task<QJsonObject> TeamChatApi::getOrCreateTeamChatDirect(qint64 otherUserId) const
{
    // The other member's id goes in the body because the conversation's own id may not be known
    // yet; callers take it from the reply.
    return m_api.fetchNested(ApiRequest::post(apiPath({ u"team-chat", u"conversations", u"direct" }))
                                 .withBody(JsonBody().put("other_user_id", otherUserId)),
        "conversation");
}

QCoro::Task<QJsonObject> TeamChatApi::createTeamChatGroup(
    const QString& name, const QList<qint64>& memberIds, const std::optional<QJsonObject>& avatar) const
{
    // Kept in a variable so that teamChatGroupBody can add the avatar's fields to it; after the
    // move it must not be used again.
    JsonBody body;
    body.put("name", name).put("member_ids", integerArray(memberIds));
    return m_api.fetchNested(ApiRequest::post(apiPath({ u"team-chat", u"conversations", u"groups" }))
                                 .withBody(teamChatGroupBody(std::move(body), avatar)),
        "conversation");
}

QCoro::Task<QJsonObject> TeamChatApi::updateTeamChatGroup(
    const QString& conversationId, const std::optional<QJsonObject>& avatar, const QString& name) const
{
    JsonBody body;
    // The name is sent on every edit, so a caller that changes only the avatar must still pass the
    // current name.
    body.put("name", name);
    return m_api.fetchNested(
        ApiRequest::patch(teamChatPath(conversationId)).withBody(teamChatGroupBody(std::move(body), avatar)),
        "conversation");
}

QCoro::Task<QJsonObject> TeamChatApi::addTeamChatMembers(
    const QString& conversationId, const QList<qint64>& memberIds) const
{
    return m_api.fetchNested(ApiRequest::post(teamChatPath(conversationId, u"members"))
                                 .withBody(JsonBody().put("member_ids", integerArray(memberIds))),
        "conversation");
}

QCoro::Task<void> TeamChatApi::removeTeamChatMember(const QString& conversationId, qint64 userId) const
{
    // Path elements are text, so the numeric id is converted first: user 12 ends the path with
    // members, 12.
    return m_api.fetchNothing(ApiRequest::del(
        apiPath({ u"team-chat", u"conversations", conversationId, u"members", QString::number(userId) })));
}

QCoro::Task<void> TeamChatApi::leaveTeamChatConversation(const QString& conversationId) const
{
    return m_api.fetchNothing(ApiRequest::post(teamChatPath(conversationId, u"leave")));
}

QCoro::Task<TeamChatMessagePage> TeamChatApi::getTeamChatConversationMessages(
    const QString& conversationId, const std::optional<QString>& before) const
{
    // The page size is sent on every request, while `before` is added only when given, so the
    // first page is asked for without it.
    return m_api.fetchMapped<TeamChatMessagePage>(
        ApiRequest::get(teamChatPath(conversationId, u"messages"))
            .withQuery(ApiQuery().add("limit", messagePageSize).opt("before", before)),
        teamChatPageFrom);
}

QCoro::Task<QJsonObject> TeamChatApi::sendTeamChatConversationMessage(
    const QString& conversationId, const QString& body, const std::optional<QString>& storedFileId) const
{
    // "body" is sent even when a file is attached; the file is named by its stored id, so it has
    // to be stored before this call.
    return m_api.fetchNested(ApiRequest::post(teamChatPath(conversationId, u"messages"))
                                 .withBody(JsonBody().put("body", body).opt("stored_file_id", storedFileId)),
        "chat_message");
}

QCoro::Task<void> TeamChatApi::markTeamChatConversationRead(const QString& conversationId) const
{
    return m_api.fetchNothing(ApiRequest::post(teamChatPath(conversationId, u"read")));
}

QCoro::Task<void> TeamChatApi::nudgeTeamChatConversation(const QString& conversationId) const
{
    return m_api.fetchNothing(ApiRequest::post(teamChatPath(conversationId, u"nudge")));
}

} // namespace oravela
