// Reading the support chat's replies: which messages, sessions, links and actions are kept, and a poll
// reply with a message of a wrong shape.

#include "features/team_chat/services/support_chat_service.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace oravela;

namespace {

// Text that is not valid JSON gives an empty object instead of an error, so a slip in a sample
// would look like a record with every field missing.
QJsonObject jsonOf(const char* text) { return QJsonDocument::fromJson(QByteArray(text)).object(); }

} // namespace

// A missing or null time is allowed and leaves the message untimed, but a time that is present and
// unreadable rejects the whole message. Id, direction and body must be strings; a number is not
// converted.
TEST(SupportChatRecords, MessagesParseOnlyWithTextFieldsAndAReadableTime)
{
    const struct
    {
        const char* json;
        bool parses;
        bool timed;
    } cases[] = {
        { R"({"id":"1","direction":"in","body":"Oi","sent_at":"2026-03-02T12:00:00Z"})", true, true },
        { R"({"id":"1","direction":"out","body":"Oi"})", true, false },
        { R"({"id":"1","direction":"out","body":"Oi","sent_at":null})", true, false },
        { R"({"id":"1","direction":"out","body":"Oi","sent_at":"ontem"})", false, false },
        { R"({"id":"1","direction":"out","body":"Oi","sent_at":5})", false, false },
        { R"({"id":1,"direction":"out","body":"Oi"})", false, false },
        { R"({"id":"1","direction":"out","body":42})", false, false },
        { R"({"id":"1","body":"Oi"})", false, false },
    };
    for (const auto& c : cases) {
        const std::optional<SupportChatMessage> message = SupportChatMessage::fromJson(jsonOf(c.json));
        ASSERT_EQ(message.has_value(), c.parses) << c.json;
        if (message) {
            EXPECT_EQ(message->sentAt.has_value(), c.timed) << c.json;
            // A message read from the service is a confirmed one, so the mark for a locally shown
            // message must be off.
            EXPECT_FALSE(message->isOptimistic);
        }
    }
}

// A bad entry costs only itself, not the message. A link needs a non-empty text route; its label
// may be missing, which gives "", but a label of another type drops the link, so two of the six
// stay.
TEST(SupportChatRecords, LinksAndActionsKeepOnlyUsableEntries)
{
    const std::optional<SupportChatMessage> message = SupportChatMessage::fromJson(jsonOf(R"({
        "id":"1","direction":"out","body":"b",
        "links":[{"label":"Agenda","route":"/agenda"},{"route":"https://ajuda.example"},{"label":"x"},
                 {"label":"y","route":""},"texto",{"label":3,"route":"/z"}],
        "actions":[{"label":"Feito"},{"type":"abriu_guia"},{},{"label":null,"type":"tipo"},{"label":7}]})"));
    ASSERT_TRUE(message);
    ASSERT_EQ(message->links.size(), 2);
    EXPECT_EQ(message->links[0], (SupportChatLink { "Agenda", "/agenda" }));
    EXPECT_EQ(message->links[1], (SupportChatLink { "", "https://ajuda.example" }));
    // An action takes its label and falls back to its type when the label is missing or null. An
    // entry that yields neither is dropped, so five entries give three texts in their original
    // order.
    QStringList actions;
    for (const SupportChatAction& action : message->actions)
        actions.append(action.label);
    EXPECT_EQ(actions, (QStringList { "Feito", "abriu_guia", "tipo" }));
    // `links` may also not be a list at all. An object, a string and null each give an empty list,
    // and the message itself is still read.
    for (const char* links : { R"({"a":1})", R"("texto")", "null" }) {
        const QString json = QStringLiteral(R"({"id":"1","direction":"out","body":"b","links":%1})").arg(links);
        const std::optional<SupportChatMessage> other = SupportChatMessage::fromJson(jsonOf(json.toUtf8()));
        ASSERT_TRUE(other) << links;
        EXPECT_TRUE(other->links.isEmpty()) << links;
    }
}

// Side fields may be missing or null, but a value of the wrong type rejects the session: a count
// written as text, a list where the staff object belongs, or a time that cannot be read. Id and
// status are required strings.
TEST(SupportChatRecords, SessionsCheckTheTypesOfTheirSideFields)
{
    const struct
    {
        const char* json;
        bool parses;
    } cases[] = {
        { R"({"id":"s","status":"ai_active","ai_turn_count":2,"escalated_at":null,"assigned_staff":null})", true },
        { R"({"id":"s","status":"ai_active","ai_turn_count":2,"escalated_at":null})", true },
        { R"({"id":"s","status":"waiting_agent","escalated_at":"2026-03-02T12:00:00Z","assigned_staff":{}})", true },
        { R"({"id":"s","status":"x","escalated_at":"logo"})", false },
        { R"({"id":"s","status":"x","ai_turn_count":"2"})", false },
        { R"({"id":"s","status":"x","assigned_staff":[]})", false },
        { R"({"id":7,"status":"x"})", false },
        { R"({"id":"s"})", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(SupportChatSession::fromJson(jsonOf(c.json)).has_value(), c.parses) << c.json;
    // The optional is dereferenced directly, which relies on this minimal record parsing.
    EXPECT_TRUE(SupportChatSession::fromJson(jsonOf(R"({"id":"s","status":"closed"})"))->isClosed());
    EXPECT_FALSE(SupportChatSession::fromJson(jsonOf(R"({"id":"s","status":"agent_active"})"))->isClosed());
}

// Two of the three entries are unusable. "m2" has a readable id, so it still becomes the last id
// although its message is skipped; if the cursor stayed at "m1", the same broken message would
// come back with the next poll. The bare string has no id and only adds to the skipped count.
TEST(SupportChatRecords, APollSkipsAMessageOfAWrongShapeAndStillMovesTheCursorPastIt)
{
    const SupportChatPoll poll = SupportChatService::readPoll(jsonOf(R"({
        "messages":[{"id":"m1","direction":"in","body":"a"},{"id":"m2","direction":"out","body":42},"x"],
        "session":{"id":"s","status":"waiting_agent"}})"));
    ASSERT_EQ(poll.messages.size(), 1);
    EXPECT_EQ(poll.messages[0].id, "m1");
    EXPECT_EQ(poll.lastId, "m2");
    EXPECT_EQ(poll.skipped, 2);
    ASSERT_TRUE(poll.session);
    EXPECT_EQ(poll.session->status, "waiting_agent");

    // Without a messages field the poll is empty and has no last id, which lets a caller tell
    // "nothing new" from a cursor to move to.
    const SupportChatPoll bare = SupportChatService::readPoll(jsonOf(R"({"session":{"id":"s","status":"closed"}})"));
    EXPECT_TRUE(bare.messages.isEmpty());
    EXPECT_FALSE(bare.lastId);
    EXPECT_TRUE(bare.session && bare.session->isClosed());
    // A session of a wrong shape is left out, and the poll itself is still returned.
    EXPECT_FALSE(SupportChatService::readPoll(jsonOf(R"({"session":{"id":3}})")).session);
}
