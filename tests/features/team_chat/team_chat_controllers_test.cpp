// The conversation list and one conversation's thread against the demo clinic: what they load, what a
// refresh asked during a load does, late answers after a reset, paging back and sending.

#include "core/time/app_clock.h"
#include "features/team_chat/team_chat_conversations_controller.h"
#include "features/team_chat/team_chat_dock_controller.h"
#include "features/team_chat/team_chat_thread_controller.h"
#include "features/team_chat/team_chat_threads.h"

#include "manual_clock.h"
#include "screen_fixture.h"
#include "wait_for.h"

#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Each test calls a controller read from the scope, waits for its coroutine or for a condition,
// and then checks the controller's state together with the requests the demo service recorded. The
// set-up puts in a manual clock and starts a session first, so the controllers are built with both
// in place. Answers come from the demo store until a test replaces a route. Threads are taken by
// conversation id from a registry as shared pointers, and a thread starts loading when it is
// acquired, so tests wait for it before they look.
class TeamChatControllersTest : public DemoClinicTest
{
protected:
    void SetUp() override
    {
        DemoClinicTest::SetUp();
        // The override has to come before the session and before a controller is read; one built
        // earlier would hold the app's own clock.
        scope().overrideWithValue<AppClock>(appClockProvider, clock);
        session();
    }
    TeamChatConversationsController& conversations() { return scope().read(teamChatConversationsProvider); }
    std::size_t requestsTo(const QByteArray& method, const QString& path) const
    {
        // The cast is there only because service() cannot be called on a const fixture; counting
        // the recorded requests changes nothing.
        return const_cast<TeamChatControllersTest*>(this)->service().requestsTo(method, path).size();
    }

    // No test in this group advances it. The list's polls run on this clock, so none slips in
    // between a test's own requests and exact counts such as 1u and 2u hold.
    ManualClock clock;
};

} // namespace

TEST_F(TeamChatControllersTest, LoadsTheListSkippingAConversationOfAWrongShape)
{
    // Makes the demo service add an entry of a wrong shape, looked up below as tcx. The load has
    // to drop that entry alone and still end without an error, leaving tcg, tc1, tc2 and tc3.
    devService().store().update("team_chat_demo_settings", "1", QJsonObject { { "malformed_conversation", true } });
    waitForTask(conversations().refresh());
    EXPECT_FALSE(conversations().error());
    EXPECT_EQ(conversations().conversations().size(), 4);
    EXPECT_FALSE(conversations().byId("tcx"));
    ASSERT_TRUE(conversations().general());
    EXPECT_EQ(conversations().general()->id, "tcg");
    EXPECT_EQ(conversations().totalUnread(), 2);
    QStringList groups;
    // groups() leaves out the general room and the direct conversation, so the four conversations
    // give two names.
    for (const TeamChatConversation& group : conversations().groups())
        groups.append(group.name);
    EXPECT_EQ(groups, (QStringList { "Recepção", "Financeiro" }));
    waitForTask(conversations().loadMembers());
    ASSERT_EQ(conversations().members().size(), 2);
    // directWith() takes a colleague's user id and only looks: colleague 2 already shares tc1,
    // while for colleague 3 it gives nothing instead of making a conversation.
    EXPECT_EQ(conversations().directWith(2)->id, "tc1");
    EXPECT_FALSE(conversations().directWith(3));
}

TEST_F(TeamChatControllersTest, AListThatIsNotOneIsToldAsAFailureNotAnEmptyChat)
{
    // The key is there but holds a text where a list belongs. Read leniently it would look like a
    // chat without conversations, so it has to become an error.
    service().replace("GET", "/v1/team-chat/conversations",
        FakeAnswer::json(QJsonObject { { "conversations", "tcg" }, { "total_unread", 1 } }));
    waitForTask(conversations().refresh());
    EXPECT_EQ(conversations().error(), "Não foi possível carregar as conversas.");

    // A missing list, unlike one of the wrong type, counts as empty. The good load also clears the
    // error left by the one before and brings the unread total to 0.
    service().replace("GET", "/v1/team-chat/conversations", FakeAnswer::json(QJsonObject {}));
    waitForTask(conversations().refresh());
    EXPECT_FALSE(conversations().error());
    EXPECT_TRUE(conversations().conversations().isEmpty());
    EXPECT_EQ(conversations().totalUnread(), 0);
}

// Started for the unread count, the list waits with the members until a chat is opened: the panel or a window.
TEST_F(TeamChatControllersTest, TheMembersAreAskedOnceAChatIsOpened)
{
    const struct
    {
        const char* name;
        std::function<void(TeamChatConversationsController&)> openChat;
    } cases[] = {
        { "panel", [](TeamChatConversationsController& list) { list.open(); } },
        { "window", [this](TeamChatConversationsController&) { scope().read(teamChatDockProvider).open("tcg"); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The controller lives as long as the scope, so without the reset the second case would
        // find the members already loaded and see no request for them. The recorded requests are
        // cleared too, so the counts below start from zero.
        conversations().reset();
        service().clearRequests();
        conversations().ensureListStarted();
        ASSERT_TRUE(waitUntil([&] { return !conversations().loading(); }));
        EXPECT_EQ(requestsTo("GET", "/v1/team-chat/conversations"), 1u);
        EXPECT_EQ(requestsTo("GET", "/v1/team-chat/members"), 0u);
        c.openChat(conversations());
        EXPECT_TRUE(waitUntil([&] { return conversations().members().size() == 2; }));
        EXPECT_EQ(requestsTo("GET", "/v1/team-chat/members"), 1u);
        // The windows are the dock's own state; cleared here, no case starts with a chat already
        // open, whatever the order of the cases.
        scope().read(teamChatDockProvider).reset();
    }
}

TEST_F(TeamChatControllersTest, ARefreshAskedDuringALoadRunsOnceMoreAfterIt)
{
    // refresh() runs from the call, not from the wait, so the two calls after it find a load under
    // way. They share one further load: three calls make two requests.
    QCoro::Task<void> first = conversations().refresh();
    conversations().refresh();
    conversations().refresh();
    EXPECT_TRUE(conversations().loading());
    waitForTask(std::move(first));
    // The first task may end before the further load does, so the requests are counted only once
    // loading() is over.
    ASSERT_TRUE(waitUntil([&] { return !conversations().loading(); }));
    EXPECT_EQ(requestsTo("GET", "/v1/team-chat/conversations"), 2u);
}

// A caller that asks while a load runs is answered once the list it asked for is there, not at once.
TEST_F(TeamChatControllersTest, ARefreshAskedDuringALoadEndsWithTheLoad)
{
    QCoro::Task<void> first = conversations().refresh();
    QCoro::Task<void> second = conversations().refresh();
    EXPECT_FALSE(second.isReady());
    // Only the second task is awaited before the checks. If it ended with the load already
    // running, and not with the one it asked for, loading() could still be true here.
    waitForTask(std::move(second));
    EXPECT_FALSE(conversations().loading());
    EXPECT_FALSE(conversations().conversations().isEmpty());
    EXPECT_EQ(requestsTo("GET", "/v1/team-chat/conversations"), 2u);
    waitForTask(std::move(first));
}

TEST_F(TeamChatControllersTest, AnAnswerArrivingAfterAResetChangesNothing)
{
    QCoro::Task<void> late = conversations().refresh();
    // reset() ends the loading state at once, with the request still out. The answer then belongs
    // to a load given up: it may neither fill the list nor touch loading().
    conversations().reset();
    EXPECT_FALSE(conversations().loading());
    waitForTask(std::move(late));
    EXPECT_TRUE(conversations().conversations().isEmpty());
    EXPECT_FALSE(conversations().loading());
}

TEST_F(TeamChatControllersTest, AFailedLoadKeepsTheListAndAFailedDirectGivesNone)
{
    waitForTask(conversations().refresh());
    service().replace("GET", "/v1/team-chat/conversations", FakeAnswer::json(QJsonObject {}, 500));
    waitForTask(conversations().refresh());
    EXPECT_EQ(conversations().error(), "Não foi possível carregar as conversas.");
    // The four conversations of the first load stay beside the error, so a failed poll does not
    // empty a list the user is reading.
    EXPECT_EQ(conversations().conversations().size(), 4);
    service().replace("POST", "/v1/team-chat/conversations/direct", FakeAnswer::json(QJsonObject {}, 500));
    // A refused creation comes back as an empty optional and not as an exception, so callers have
    // to test the result before they use the id.
    EXPECT_EQ(waitForTask(conversations().openDirect(3)), std::nullopt);
}

TEST_F(TeamChatControllersTest, PagesBackWithTheServiceTimeTextAndMarksTheThreadRead)
{
    // The list is needed further down, where byId("tc1") is dereferenced: without an entry for tc1
    // there would be nothing to read the unread count from.
    waitForTask(conversations().refresh());
    std::shared_ptr<TeamChatThreadController> thread = scope().read(teamChatThreadsProvider).acquire("tcg");
    ASSERT_TRUE(waitUntil([&] { return !thread->loading() && !thread->messages().isEmpty(); }));
    EXPECT_EQ(thread->messages().size(), 50);
    EXPECT_TRUE(thread->hasMore());
    // The cursor for the next page is the service's own text for the time, sent back unchanged. A
    // time parsed and written out again could differ from it, and the page would then start at
    // another place.
    const QString oldest = thread->messages().first().createdAtText;
    waitForTask(thread->loadOlder());
    const auto pages = service().requestsTo("GET", "/v1/team-chat/conversations/tcg/messages");
    EXPECT_EQ(pages.back().queryValue("before"), oldest);
    EXPECT_EQ(thread->messages().size(), 100);
    // The general room holds 120 messages, loaded as 50, 50 and 20. The short third page is what
    // ends the paging, and each older page goes in front, so g001 is first and g120 last.
    waitForTask(thread->loadOlder());
    EXPECT_EQ(thread->messages().size(), 120);
    EXPECT_FALSE(thread->hasMore());
    EXPECT_EQ(thread->messages().first().id, "g001");
    EXPECT_EQ(thread->messages().last().id, "g120");

    std::shared_ptr<TeamChatThreadController> direct = scope().read(teamChatThreadsProvider).acquire("tc1");
    // Loading the thread marks it read without a further call. The list's own entry for tc1 drops
    // to zero too, with one POST and no refresh asked for here.
    ASSERT_TRUE(waitUntil([&] { return conversations().byId("tc1")->unreadCount == 0; }));
    EXPECT_EQ(requestsTo("POST", "/v1/team-chat/conversations/tc1/read"), 1u);
    EXPECT_FALSE(direct->hasMore());
}

// A send in flight can hold a thread past the services: asked then to read, page back, mark or send, it
// reaches none of them (under the sanitiser a call on one gone fails the test).
TEST_F(TeamChatControllersTest, AThreadOutlivingItsServicesLeavesThemAlone)
{
    waitForTask(conversations().refresh());
    std::shared_ptr<TeamChatThreadController> thread = scope().read(teamChatThreadsProvider).acquire("tcg");
    ASSERT_TRUE(waitUntil([&] { return !thread->loading() && !thread->messages().isEmpty(); }));
    // Without an older page to fetch, loadOlder() could return early for that reason, and the call
    // below would show nothing about the missing services.
    ASSERT_TRUE(thread->hasMore());
    // From here only the shared pointer keeps the thread alive. Each call below still has to end,
    // or the wait would fail, and the 50 messages stay as they were.
    closeScope();
    waitForTask(thread->refresh());
    waitForTask(thread->loadOlder());
    waitForTask(thread->send(QStringLiteral("oi")));
    waitForTask(thread->nudge());
    EXPECT_EQ(thread->messages().size(), 50);
}

TEST_F(TeamChatControllersTest, SendsTrimmedTextOnceAndNothingBlank)
{
    std::shared_ptr<TeamChatThreadController> thread = scope().read(teamChatThreadsProvider).acquire("tc1");
    ASSERT_TRUE(waitUntil([&] { return !thread->loading(); }));
    waitForTask(thread->send("   "));
    EXPECT_EQ(requestsTo("POST", "/v1/team-chat/conversations/tc1/messages"), 0u);
    // Left in flight so that the next call meets a send under way: "de novo" is dropped, neither
    // sent nor kept for later. The first text goes out without the two spaces at each end.
    QCoro::Task<void> sending = thread->send("  Já vou  ");
    waitForTask(thread->send("de novo"));
    waitForTask(std::move(sending));
    const auto sent = service().requestsTo("POST", "/v1/team-chat/conversations/tc1/messages");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent.front().json().toObject().value("body"), "Já vou");
    EXPECT_EQ(thread->messages().last().body, "Já vou");
    EXPECT_EQ(thread->messages().last().userName, "Ana Lima");
    EXPECT_FALSE(thread->sending());
}

namespace {

// Builds the service's answer for one page from an id, a body and a time per message. No sender is
// set, so a test using it can rest only on those three.
QJsonObject teamChatPage(const QList<std::tuple<const char*, const char*, const char*>>& messages)
{
    QJsonArray list;
    for (const auto& [id, body, at] : messages)
        list.append(QJsonObject { { "id", id }, { "body", body }, { "created_at", at } });
    return QJsonObject { { "messages", list }, { "unread_count", 0 } };
}

} // namespace

// A refresh lays its page over what is shown: a message already there is replaced, not doubled, and messages
// of the same moment go by their ids as texts.
TEST_F(TeamChatControllersTest, ARefreshReplacesByIdAndOrdersEqualTimesByIdText)
{
    const QString path = QStringLiteral("/v1/team-chat/conversations/tc1/messages");
    // Both messages carry the same time, so the ids decide. As texts "10" comes before "9",
    // because '1' sorts before '9'; compared as numbers they would stand the other way round.
    service().replace("GET", path,
        FakeAnswer::json(
            teamChatPage({ { "9", "nove", "2027-01-02T10:00:00Z" }, { "10", "dez", "2027-01-02T10:00:00Z" } })));
    std::shared_ptr<TeamChatThreadController> thread = scope().read(teamChatThreadsProvider).acquire("tc1");
    ASSERT_TRUE(waitUntil([&] { return !thread->loading() && thread->messages().size() == 2; }));
    EXPECT_EQ(thread->messages().at(0).id, "10");
    EXPECT_EQ(thread->messages().at(1).id, "9");
    EXPECT_FALSE(thread->hasMore()) << "two messages are not a full page";

    // The new page has no "10", yet that message stays: a refresh merges and does not remove. "9"
    // takes its new body, and "11", an hour earlier, goes to the front, which gives 11, 10, 9.
    service().replace("GET", path,
        FakeAnswer::json(teamChatPage(
            { { "9", "nove, corrigida", "2027-01-02T10:00:00Z" }, { "11", "antes", "2027-01-02T09:00:00Z" } })));
    waitForTask(thread->refresh());
    QStringList ids;
    for (const TeamChatMessage& message : thread->messages())
        ids.append(message.id);
    EXPECT_EQ(ids, (QStringList { "11", "10", "9" }));
    EXPECT_EQ(thread->messages().last().body, "nove, corrigida");
}

TEST_F(TeamChatControllersTest, AFailedUploadSendsNoMessageAndReachesTheCaller)
{
    std::shared_ptr<TeamChatThreadController> thread = scope().read(teamChatThreadsProvider).acquire("tc1");
    ASSERT_TRUE(waitUntil([&] { return !thread->loading(); }));
    const qsizetype shown = thread->messages().size();
    service().replace("POST", "/v1/files/upload-url", FakeAnswer::json(QJsonObject {}, 500));
    // A media message first asks for an upload address and is posted only after the upload. The
    // failure of that first step is thrown to whoever awaits the task, and sending() still has to
    // fall back to false on this path.
    EXPECT_ANY_THROW(waitForTask(thread->sendMedia(QByteArray("jpeg"), "foto.jpg", "image/jpeg")));
    EXPECT_EQ(requestsTo("POST", "/v1/files/upload-url"), 1u);
    EXPECT_EQ(requestsTo("POST", "/v1/team-chat/conversations/tc1/messages"), 0u);
    EXPECT_EQ(thread->messages().size(), shown);
    EXPECT_FALSE(thread->sending());
}

TEST_F(TeamChatControllersTest, LeavingAGroupClosesItsWindowAndDropsItFromTheList)
{
    waitForTask(conversations().refresh());
    conversations().openConversation("tc3");
    // The answer has no body, so the controller has to go by the id it was given when it closes
    // the window and drops the entry.
    service().replace("POST", "/v1/team-chat/conversations/{id}/leave", FakeAnswer::empty());
    waitForTask(conversations().leaveGroup("tc3"));
    EXPECT_FALSE(conversations().byId("tc3"));
    EXPECT_FALSE(scope().read(teamChatDockProvider).openOrder().contains("tc3"));
}

TEST_F(TeamChatControllersTest, AColleagueWritingFromTheDemoRouteRaisesTheUnreadCount)
{
    waitForTask(conversations().refresh());
    QNetworkAccessManager network;
    QNetworkRequest request(service().origin().resolved(QUrl("/dev/team-chat/messages")));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    // The body names neither a conversation nor an author. As the checks below show, the route
    // puts it in the general room as a colleague's message, which is why it counts as unread.
    QNetworkReply* reply = network.post(request, QByteArray(R"({"body": "Alguém na recepção?"})"));
    ASSERT_TRUE(waitUntil([reply] { return reply->isFinished(); }));
    EXPECT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 201);
    reply->deleteLater();
    waitForTask(conversations().refresh());
    EXPECT_EQ(conversations().general()->unreadCount, 1);
    EXPECT_EQ(conversations().general()->lastMessageBody, "Alguém na recepção?");
    // The demo clinic starts with 2 unread messages; the new one in the general room makes 3.
    EXPECT_EQ(conversations().totalUnread(), 3);
}
