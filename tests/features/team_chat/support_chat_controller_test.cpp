// The support chat controller against the demo service: the session, reads after the last message, the
// assistant's answer and the hand-over to a person, a message of a wrong shape, refused sends, drafts and
// a panel opened and closed while the session is still being asked for.

#include "core/diagnostics/error_message.h"
#include "core/state/app_lifecycle.h"
#include "core/time/app_clock.h"
#include "features/team_chat/support_chat_controller.h"

#include "manual_clock.h"
#include "screen_fixture.h"
#include "wait_for.h"

#include <QDateTime>
#include <QJsonArray>

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;
using namespace std::chrono_literals;

namespace {

// Stands in for the real foreground state. Setting the flag announces nothing; the new value is
// seen at the next call to inBackground().
class SupportTestLifecycle final : public AppLifecycle
{
public:
    bool inBackground() const override { return background; }
    bool background = false;
};

// Time for the controller passes when a test advances clock, so polls come at chosen moments. The
// wall clock used in the hand-over test is a separate one.
class SupportChatControllerTest : public DemoClinicTest
{
protected:
    void SetUp() override
    {
        DemoClinicTest::SetUp();
        // Both overrides are in place before session() and before the first read of the
        // controller, so that it is built with the test's clock and lifecycle.
        scope().overrideWithValue<AppClock>(appClockProvider, clock);
        scope().overrideWithValue<AppLifecycle>(appLifecycleProvider, lifecycle);
        session();
    }
    SupportChatController& chat() { return scope().read(supportChatProvider); }
    std::size_t requests(const QByteArray& method, const QString& path)
    {
        return service().requestsTo(method, path).size();
    }
    // Polling is the sign that the session has arrived. A failed ASSERT leaves this helper, not
    // the test that called it.
    void openReady()
    {
        chat().open();
        ASSERT_TRUE(waitUntil([this] { return chat().isPolling(); }));
    }
    // Needs a session, since the optional is dereferenced. The path follows the current session
    // and changes when a retry brings another one.
    QString sessionPath() const
    {
        return "/v1/support-chat/sessions/" + const_cast<SupportChatControllerTest*>(this)->chat().session()->id;
    }
    // Changes one field of the demo service's settings row, which steers how the service behaves
    // from then on.
    void setSwitch(const char* name, bool on)
    {
        devService().store().update("support_chat_demo_settings", "1", QJsonObject { { name, on } });
    }
    QStringList bodies()
    {
        QStringList texts;
        for (const SupportChatMessage& message : chat().messages())
            texts.append(message.body);
        return texts;
    }
    // The fallback poll's ticks over the realtime listener's spacing, waited until a read is back.
    void tick()
    {
        // The count rising shows merely that the service got the request; the second wait lets the
        // controller finish taking in the answer.
        const std::size_t before = requests("GET", sessionPath() + "/messages");
        clock.advance(30s);
        ASSERT_TRUE(waitUntil([&] { return requests("GET", sessionPath() + "/messages") > before; }));
        ASSERT_TRUE(waitUntil([this] { return !chat().isReading(); }));
    }

    ManualClock clock;
    SupportTestLifecycle lifecycle;
};

} // namespace

TEST_F(SupportChatControllerTest, OpeningClosingAndReopeningDuringTheFirstRequestAsksForOneSession)
{
    chat().open();
    EXPECT_TRUE(chat().isInitializing());
    chat().close();
    // The second open finds the first request still pending and has to join it, which the single
    // POST below proves.
    chat().open();
    ASSERT_TRUE(waitUntil([this] { return chat().isPolling(); }));
    EXPECT_EQ(requests("POST", "/v1/support-chat/sessions"), 1u);
    ASSERT_TRUE(chat().session());
    EXPECT_FALSE(chat().session()->isClosed());
    EXPECT_TRUE(chat().messages().isEmpty());
    // Hidden, the program reads nothing on the fallback timer.
    lifecycle.background = true;
    const std::size_t reads = requests("GET", sessionPath() + "/messages");
    // Three intervals pass in one step, enough for several reads had the background flag not held
    // them back.
    clock.advance(SupportChatController::pollInterval * 3);
    EXPECT_EQ(requests("GET", sessionPath() + "/messages"), reads);
    lifecycle.background = false;
    chat().close();
    EXPECT_FALSE(chat().isPolling());
    chat().open();
    ASSERT_TRUE(waitUntil([this] { return chat().isPolling(); }));
    // Closing stops the polling but keeps the session, so opening again goes on with it instead of
    // asking for a new one.
    EXPECT_EQ(requests("POST", "/v1/support-chat/sessions"), 1u);
}

TEST_F(SupportChatControllerTest, TheAssistantAnswersAndAnAtendenteTakesOverAfterTheHandOver)
{
    openReady();
    // Text of spaces alone is refused with false and leaves no message: the list below holds two
    // entries, both from the next send.
    EXPECT_FALSE(waitForTask(chat().send(QStringLiteral("   "))));
    ASSERT_TRUE(waitForTask(chat().send(QStringLiteral("  Como marco uma consulta?  "))));
    EXPECT_FALSE(chat().isSending());
    ASSERT_EQ(chat().messages().size(), 2);
    EXPECT_EQ(chat().messages()[0].body, "Como marco uma consulta?");
    // The local echo has been replaced by the stored message, not joined by it, or the list would
    // hold three.
    EXPECT_FALSE(chat().messages()[0].isOptimistic);
    // A copy, because the list changes with the reads that follow.
    const SupportChatMessage answer = chat().messages()[1];
    EXPECT_FALSE(answer.isFromUser());
    EXPECT_TRUE(answer.body.contains("**Agenda**"));
    EXPECT_EQ(answer.links.size(), 2);
    EXPECT_EQ(answer.actions.size(), 2);
    // The next read asks only for what follows the last message.
    tick();
    const auto reads = service().requestsTo("GET", sessionPath() + "/messages");
    // The cursor is the assistant's answer, the last message held, and not the user's own message
    // before it.
    EXPECT_EQ(reads.back().queryValue("after_id"), answer.id);

    ASSERT_TRUE(waitForTask(chat().send(QStringLiteral("Quero falar com um atendente"))));
    EXPECT_EQ(chat().session()->status, "waiting_agent");
    tick();
    // The polling clock has moved, but the wall clock has not, so no agent has joined yet.
    EXPECT_EQ(chat().session()->status, "waiting_agent");
    // The agent joins a while later: the status alone is news.
    wallClock().setNow(wallClock().now().addSecs(30));
    tick();
    ASSERT_TRUE(waitUntil([this] { return chat().session()->status == "agent_active"; }));
    EXPECT_TRUE(bodies().last().contains("Carla"));
    // Two messages from the first exchange and three since the request for a person; the repeated
    // reads have added no duplicates.
    EXPECT_EQ(bodies().size(), 5);
}

TEST_F(SupportChatControllerTest, AMessageOfAWrongShapeIsPassedOverAndLaterMessagesStillArrive)
{
    openReady();
    setSwitch("malformed_next_poll", true);
    tick();
    EXPECT_TRUE(chat().messages().isEmpty());
    QString badId;
    // The controller passes the bad message over, so its id has to come from the store, where it
    // is the one whose body is not a string.
    for (const QJsonValue& stored : devService().store().all("support_chat_messages")) {
        if (!stored.toObject().value("body").isString())
            badId = stored.toObject().value("id").toString();
    }
    ASSERT_FALSE(badId.isEmpty());
    ASSERT_TRUE(waitForTask(chat().send(QStringLiteral("Ainda aí?"))));
    // The cursor moved past the message that could not be read; otherwise every later read would
    // fetch it again.
    EXPECT_EQ(service().requestsTo("GET", sessionPath() + "/messages").back().queryValue("after_id"), badId);
    EXPECT_EQ(bodies().size(), 2);
    EXPECT_EQ(bodies().first(), "Ainda aí?");
}

TEST_F(SupportChatControllerTest, ARefusedSendDropsTheEchoAndTellsWhy)
{
    openReady();
    setSwitch("failing_send", true);
    // The task runs up to its first wait as soon as it is called, so the echo can be checked
    // before the answer is in.
    QCoro::Task<bool> sending = chat().send(QStringLiteral("Olá"));
    ASSERT_EQ(chat().messages().size(), 1);
    EXPECT_TRUE(chat().messages()[0].isOptimistic);
    EXPECT_TRUE(chat().isSending());
    // A QCoro task can be moved but not copied, so it is handed over to the wait.
    EXPECT_FALSE(waitForTask(std::move(sending)));
    EXPECT_TRUE(chat().messages().isEmpty());
    EXPECT_EQ(chat().error(), "Não foi possível enviar a mensagem. Tente novamente.");
    EXPECT_FALSE(chat().isSending());
}

// A message the service stored whose answer was lost: said as unknown, and sent again under its first key, so
// the session holds it once.
TEST_F(SupportChatControllerTest, AMessageSentAgainAfterALostAnswerIsStoredOnce)
{
    openReady();
    const QString path = sessionPath() + "/messages";
    // The fault is set on the route pattern with {id}, while the requests are looked up below by
    // the real path.
    service().injectFault("POST", "/v1/support-chat/sessions/{id}/messages", { FakeFault::Kind::dropAfterWork });
    EXPECT_FALSE(waitForTask(chat().send(QStringLiteral("Olá"))));
    EXPECT_EQ(chat().error(), ErrorTexts::unconfirmedSave);
    // The same text after an unconfirmed send takes up the earlier key again, which lets the
    // service recognise the repeat.
    ASSERT_TRUE(waitForTask(chat().send(QStringLiteral("Olá"))));
    const auto posts = service().requestsTo("POST", path);
    ASSERT_EQ(posts.size(), 2U);
    EXPECT_EQ(posts.at(0).header("Idempotency-Key"), posts.at(1).header("Idempotency-Key"));
    tick();
    // The read brings back what the service stored: a single copy, though two requests were made.
    EXPECT_EQ(bodies().count(QStringLiteral("Olá")), 1) << bodies().join(u'|').toStdString();
}

// The session asked for again: refused, the same one (the messages stay), then another (they go).
TEST_F(SupportChatControllerTest, ARetryKeepsTheMessagesOfTheSameSessionAndDropsThoseOfAnother)
{
    openReady();
    ASSERT_TRUE(waitForTask(chat().send(QStringLiteral("Olá"))));
    const QList<SupportChatMessage> held = chat().messages();
    ASSERT_FALSE(held.isEmpty());
    // Copied, because the controller's own session is replaced later while the handler still needs
    // the first id.
    const SupportChatSession first = *chat().session();
    int asked = 0;
    service().replace("POST", "/v1/support-chat/sessions", [&asked, first](const RecordedRequest&) {
        ++asked;
        if (asked == 1)
            return FakeAnswer::json(QJsonObject { { "message", "Fora do ar" } }, 503);
        // Request 1 is refused, request 2 gets the first session's id, and request 3 gets a
        // different one.
        const QString id = asked == 2 ? first.id : QStringLiteral("outra-sessao");
        return FakeAnswer::json(QJsonObject { { "id", id }, { "status", first.status } });
    });

    waitForTask(chat().retry());
    EXPECT_EQ(chat().error(), "Não foi possível iniciar o suporte.");
    // A failed retry leaves the chat uninitialised, yet takes away neither the session nor its
    // messages.
    EXPECT_FALSE(chat().isInitialized());
    EXPECT_EQ(chat().session()->id, first.id) << "the session held stays";
    EXPECT_EQ(chat().messages().size(), held.size());

    waitForTask(chat().retry());
    EXPECT_FALSE(chat().error());
    EXPECT_TRUE(chat().isInitialized());
    EXPECT_EQ(chat().messages().size(), held.size()) << "the same session keeps its messages";

    // The new session's id is made up by the handler above, so its messages need an answer of
    // their own, set before the retry reads them.
    service().replace("GET", "/v1/support-chat/sessions/outra-sessao/messages",
        FakeAnswer::json(QJsonObject { { "messages", QJsonArray() } }));
    waitForTask(chat().retry());
    EXPECT_EQ(chat().session()->id, "outra-sessao");
    EXPECT_TRUE(chat().messages().isEmpty()) << "another session starts its conversation afresh";
    const auto reads = service().requestsTo("GET", "/v1/support-chat/sessions/outra-sessao/messages");
    ASSERT_FALSE(reads.empty());
    // The first read is the one to check: an id left over from the old conversation would show up
    // there.
    EXPECT_TRUE(reads.front().queryValue("after_id").isEmpty()) << "the cursor of the old session is forgotten";
}

TEST_F(SupportChatControllerTest, NothingIsSentWithoutASession)
{
    // Sending before the chat is opened gives false, shows no echo and does not start a session by
    // itself.
    EXPECT_FALSE(waitForTask(chat().send(QStringLiteral("Olá"))));
    EXPECT_TRUE(chat().messages().isEmpty());
    EXPECT_EQ(requests("POST", "/v1/support-chat/sessions"), 0u);
}

TEST_F(SupportChatControllerTest, DraftsAreTrimmedCountedAndTakenOnce)
{
    chat().openWithDraft(QStringLiteral("   "));
    EXPECT_TRUE(chat().isOpen());
    // A blank draft still opens the panel, but it is not counted and leaves nothing to take.
    EXPECT_EQ(chat().draftVersion(), 0);
    EXPECT_FALSE(chat().takeDraft());
    int notified = 0;
    QObject::connect(&chat(), &Notifier::changed, [&notified] { ++notified; });
    chat().openWithDraft(QStringLiteral("  nota fiscal  "));
    EXPECT_EQ(chat().draftVersion(), 1);
    // At least one notice is required; the exact number is left open.
    EXPECT_GE(notified, 1);
    EXPECT_EQ(chat().takeDraft(), "nota fiscal");
    // Taking the draft empties it, so a second taker gets nothing.
    EXPECT_FALSE(chat().takeDraft());
    chat().openWithDraft(std::nullopt);
    // Opening without a draft leaves the version at 1, even though that draft has already been
    // taken.
    EXPECT_EQ(chat().draftVersion(), 1);
}
