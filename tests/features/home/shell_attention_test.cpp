// Calls for attention in both directions, and the checks the shell runs after its first frame, with the
// development service behind the shell.

#include "app/router_view.h"
#include "core/api/access_restricted_notifier.h"
#include "core/api/notification/notification_api.h"
#include "core/auth/auth_notifier.h"
#include "core/notifications/notifications_controller.h"
#include "core/state/recording_session_flag.h"
#include "core/widgets/dialogs/app_dialog.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/dialogs/open_dialogs_observer.h"
#include "features/home/call_attention_dialog.h"
#include "features/home/global_search_palette.h"
#include "features/home/home_shell.h"
#include "features/home/shell_duties.h"
#include "features/recording/recording_controller.h"
#include "features/team_chat/team_chat_conversations_controller.h"
#include "features/team_chat/team_chat_dock_controller.h"

#include "manual_clock.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QJsonArray>
#include <QLabel>
#include <QPlainTextEdit>

using namespace oravela;
using namespace oravela::tests;
using namespace std::chrono_literals;

namespace {

// Runs the real shell against the development service. Tests put records into its store, then call
// refresh() so the shell reads them, and judge the outcome by the dialogs on screen and the
// requests recorded. Time for the survey checks passes only when a test advances the manual clock.
class ShellAttentionTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // Done in SetUp, before a test creates the shell, so that its delayed checks follow the
        // manual clock and not real time.
        scope().overrideWithValue<AppClock>(appClockProvider, clock);
    }

    // Returns the shell once it is quiet: first notifications read, news dialog answered and no
    // dialog open. Failures are reported with EXPECT, because ASSERT cannot be used in a function
    // that returns a value; a missing view shell would therefore still be returned as null.
    HomeShell* showShell()
    {
        session();
        // The dashboard's news of the demo would lie over the shell: taken as read.
        answers().answerNext(QStringLiteral("dashboardWhatsNew"), true);
        auto* view = show(new RouterView());
        EXPECT_TRUE(waitUntil([&] { return view->shell() != nullptr; }));
        // The first read sets what counts as old. A call created after this point arrives during
        // the session and is shown; one created before showShell() is not.
        EXPECT_TRUE(waitUntil([&] { return notifications().isStarted() && !notifications().isLoading(); }));
        EXPECT_TRUE(waitUntil([&] { return !answers().hasPending(QStringLiteral("dashboardWhatsNew")); }));
        // A dialog still open would hold back the calls and surveys that the tests wait for.
        EXPECT_TRUE(waitUntil([&] { return scope().read(openDialogsObserverProvider).openCount() == 0; }));
        return view->shell();
    }
    NotificationsController& notifications() { return scope().read(notificationsProvider); }
    // Looks through all dialogs of that name and skips hidden ones, since a closed dialog can
    // remain a child of the window until it is deleted. Returns null when none is visible, which
    // lets it be polled.
    AppDialog* shownDialog(const QString& name)
    {
        for (AppDialog* dialog : window().findChildren<AppDialog*>(name)) {
            if (dialog->isVisible())
                return dialog;
        }
        return nullptr;
    }
    AppDialog* attentionNotice() { return shownDialog("attentionNoticeDialog"); }
    // Writes the notification straight into the store for user 1, bypassing the API for calling
    // attention. A null read_at makes it unread. The stored record is returned, and its "id" is
    // what marked() needs.
    QJsonObject createAttention(const QString& title, bool unread = true)
    {
        return devService().store().create("notifications",
            QJsonObject { { "type", "attention" }, { "user_id", 1 }, { "title", title },
                { "read_at", unread ? QJsonValue() : QJsonValue("2026-01-05T12:00:00Z") } });
    }
    // A refresh of its own: one already running (after the socket's change signal) would be skipped.
    void refresh()
    {
        EXPECT_TRUE(waitUntil([&] { return !notifications().isLoading(); }));
        waitForTask(notifications().refresh());
    }
    // Tells whether the request to mark it read was sent, whatever the service answered.
    bool marked(qint64 id)
    {
        return !service().requestsTo("POST", QString("/v1/notifications/%1/read").arg(id)).empty();
    }

    ManualClock clock;
};

TEST_F(ShellAttentionTest, ACallArrivingDuringTheSessionShowsUntilUnderstoodThenTheNextOne)
{
    showShell();
    // Sent through the service, as a colleague would: it lands in the demo owner's list.
    waitForTask(scope().read(notificationApiProvider).callAttention(1, "  Venha à sala 2  "));
    refresh();
    AppDialog* first = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (first = attentionNotice()) != nullptr; }));
    // The second call comes while the first is on screen; taken in one pass, list order would decide.
    const QJsonObject second = createAttention("");
    // The second call is read while the first notice is open; it must queue behind it and leave
    // the notice on screen unchanged.
    refresh();
    EXPECT_EQ(first->windowTitle(), "Chamada de atenção");
    EXPECT_TRUE(shows(first, "Ana Souza chamou sua atenção"));
    EXPECT_TRUE(shows(first, "Venha à sala 2"));
    settleLayouts();
    grabToPng(first, "shell_attention_notice");
    // Read before the click: the front of the queue is the call on screen, and it leaves the queue
    // once answered.
    const qint64 firstId = notifications().pendingAttentions().front().value("id").toInteger();

    // Marked, since the next notice may take the freed one's address.
    first->setProperty("answered", true);
    ASSERT_TRUE(click(first, "Entendi"));
    ASSERT_TRUE(waitUntil([&] { return marked(firstId); }));
    AppDialog* next = nullptr;
    ASSERT_TRUE(
        waitUntil([&] { return (next = attentionNotice()) != nullptr && !next->property("answered").isValid(); }));
    // The second call was created with an empty title, so the notice falls back to its general
    // text.
    EXPECT_TRUE(shows(next, "Você foi chamado."));
    ASSERT_TRUE(click(next, "Entendi"));
    EXPECT_TRUE(waitUntil([&] { return marked(second.value("id").toInteger()); }));
    EXPECT_TRUE(waitUntil([&] { return attentionNotice() == nullptr; }));
    EXPECT_TRUE(notifications().pendingAttentions().isEmpty());
}

TEST_F(ShellAttentionTest, ACallUnreadBeforeTheSessionBeganIsNeverShown)
{
    // Stored before the shell starts, so the first read already contains it.
    createAttention("Chamada antiga");
    HomeShell* shell = showShell();
    refresh();
    // Reading again must not turn the old call into a new one, even though it is still unread in
    // the store.
    refresh();
    EXPECT_EQ(attentionNotice(), nullptr);
    EXPECT_FALSE(shell->duties()->isAttentionShowing());
    EXPECT_TRUE(notifications().pendingAttentions().isEmpty());
}

TEST_F(ShellAttentionTest, ACallWaitsWhileADialogLiesOverTheShellAndShowsAtTheNextNotification)
{
    HomeShell* shell = showShell();
    // A QCoro task starts running at once, so the question opens here. The task is kept and
    // awaited only after a button has been clicked.
    QCoro::Task<bool> question
        = confirmAction(shell, { .title = "Excluir?", .message = "", .confirmLabel = "Excluir" });
    AppDialog* confirm = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (confirm = shownDialog("confirmDialog")) != nullptr; }));
    createAttention("Reunião agora");
    refresh();
    EXPECT_EQ(attentionNotice(), nullptr);
    // Held back but not lost: the call stays queued while the question is open.
    EXPECT_EQ(notifications().pendingAttentions().size(), 1);

    ASSERT_TRUE(click(confirm, "Cancelar"));
    EXPECT_FALSE(waitForTask(std::move(question)));
    // Closing the question does not bring up the call by itself; the refresh below does.
    EXPECT_EQ(attentionNotice(), nullptr);
    refresh();
    AppDialog* notice = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (notice = attentionNotice()) != nullptr; }));
    EXPECT_TRUE(shows(notice, "Reunião agora"));
}

TEST_F(ShellAttentionTest, AFailedReadMarkShowsTheCallAgain)
{
    showShell();
    createAttention("Urgente");
    // Replaced before the refresh, so that the click on the notice already meets the refusal.
    service().replace("POST", "/v1/notifications/{id}/read", [](const RecordedRequest&) {
        return FakeAnswer::json(QJsonObject { { "message", "Indisponível" } }, 503);
    });
    refresh();
    AppDialog* notice = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (notice = attentionNotice()) != nullptr; }));
    ASSERT_TRUE(click(notice, "Entendi"));
    // The service still has it unread: the refresh after the failure queues it once more.
    EXPECT_TRUE(waitUntil([&] { return attentionNotice() != nullptr && attentionNotice() != notice; }));
}

// Opens the dialog directly over the window, without a shell. Each case types a text, presses a
// button and compares three things: the task's result, the request sent and the notice shown.
// Blank text is still sent, but without a "message" key.
TEST_F(ShellAttentionTest, CallingAttentionSendsTheTrimmedMessageAndTellsTheOutcome)
{
    session();
    struct Case
    {
        const char* typed;
        const char* button;
        bool failing;
        std::optional<QString> sent; // the "message" sent; nullopt: no key
        const char* notice;
    };
    // Keep the failing case last: it replaces the service's answer, and nothing in the loop
    // restores it for a case that follows.
    const Case cases[] = {
        { "  Pode vir à recepção?  ", "Chamar atenção", false, "Pode vir à recepção?",
            "Atenção enviada a Bruno Lima." },
        { "   ", "Chamar atenção", false, std::nullopt, "Atenção enviada a Bruno Lima." },
        { "Oi", "Cancelar", false, std::nullopt, "" },
        { "Oi", "Chamar atenção", true, "Oi", "Erro ao chamar atenção: Destinatário indisponível" },
    };
    for (const Case& c : cases) {
        // Each case counts only its own requests below.
        service().clearRequests();
        if (c.failing) {
            service().replace("POST", "/v1/notifications/attention", [](const RecordedRequest&) {
                return FakeAnswer::json(QJsonObject { { "message", "Destinatário indisponível" } }, 422);
            });
        }
        const QStringList before = notices();
        QCoro::Task<bool> call = showCallAttentionDialog(&window(), "Bruno Lima", 2);
        AppDialog* dialog = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (dialog = shownDialog("callAttentionDialog")) != nullptr; }));
        EXPECT_EQ(dialog->windowTitle(), "Chamar atenção de Bruno Lima");
        auto* message = dialog->findChild<QPlainTextEdit*>("callAttentionMessage");
        EXPECT_TRUE(waitUntil([&] { return dialog->focusWidget() == message; })) << c.typed;
        type(message, c.typed);
        // Compared as std::string, since == between two char pointers would compare addresses and
        // not text.
        if (c.button == std::string("Chamar atenção"))
            grabToPng(dialog, "call_attention_dialog");
        ASSERT_TRUE(click(dialog, c.button));
        if (c.failing) {
            // The dialog stays with the message typed; leaving it then sends nothing more.
            EXPECT_TRUE(waitUntil([&] { return notices().contains(c.notice); })) << notices().join(" / ").toStdString();
            EXPECT_TRUE(dialog->isVisible());
            EXPECT_EQ(message->toPlainText(), c.typed);
            ASSERT_TRUE(click(dialog, "Cancelar"));
        }
        // The task ends when the dialog closes. In the failing case that is the click on
        // "Cancelar", so the result is false although a request went out.
        const bool sent = waitForTask(std::move(call));
        const auto requests = service().requestsTo("POST", "/v1/notifications/attention");
        EXPECT_EQ(sent, c.button == std::string("Chamar atenção") && !c.failing) << c.typed;
        // The refused request counts as well: "Cancelar" alone gives 0, every use of "Chamar
        // atenção" gives 1, and leaving the dialog after the failure adds none.
        ASSERT_EQ(requests.size(), c.button == std::string("Cancelar") ? 0U : 1U) << c.typed;
        if (!requests.empty()) {
            const QJsonObject body = requests.front().json().toObject();
            EXPECT_EQ(body.value("user_id").toInteger(), 2);
            // An absent key becomes nullopt and an empty text would stay an empty string, so
            // sending "message": "" for blank input fails here.
            EXPECT_EQ(body.contains("message") ? std::optional(body.value("message").toString()) : std::nullopt, c.sent)
                << c.typed;
        }
        if (QString(c.notice).isEmpty())
            EXPECT_EQ(notices(), before);
        else
            EXPECT_TRUE(waitUntil([&] { return notices().contains(c.notice); })) << notices().join(" / ").toStdString();
    }
}

// Follows the survey's schedule: the first look comes 25 seconds after the start and the next ones
// 30 seconds apart. With the question open, the looks at 25 and 55 seconds report nothing; once it
// is closed, the look at 85 seconds reports the survey.
TEST_F(ShellAttentionTest, ThePendingSurveyWaitsForAQuietShellAndIsSnoozedOrAnswered)
{
    HomeShell* shell = showShell();
    ShellDuties* duties = shell->duties();
    QList<QJsonObject> due;
    // Connected before the clock moves, so that a survey reported too early would be recorded too.
    QObject::connect(
        duties, &ShellDuties::inAppSurveyDue, duties, [&](const QJsonObject& survey) { due.append(survey); });
    QCoro::Task<bool> question = confirmAction(shell, { .title = "Sair?", .message = "", .confirmLabel = "Sair" });
    AppDialog* confirm = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (confirm = shownDialog("confirmDialog")) != nullptr; }));

    clock.advance(24s);
    // One second short of the first look, so the service must not have been asked yet.
    EXPECT_TRUE(service().requestsTo("GET", "/v1/in-app-survey").empty());
    clock.advance(1s);
    ASSERT_TRUE(waitUntil([&] { return duties->surveyLooks() == 1; }));
    clock.advance(30s);
    EXPECT_EQ(duties->surveyLooks(), 2);
    // Both looks were made, but the open question kept the survey from being reported.
    EXPECT_TRUE(due.isEmpty());
    ASSERT_TRUE(click(confirm, "Cancelar"));
    EXPECT_FALSE(waitForTask(std::move(question)));
    clock.advance(30s);
    ASSERT_EQ(due.size(), 1);
    EXPECT_EQ(due.front().value("id").toString(), "nps-2026-1");

    waitForTask(duties->snoozeInAppSurvey(due.front()));
    EXPECT_EQ(service().requestsTo("POST", "/v1/in-app-survey/nps-2026-1/snooze").size(), 1U);
    // The answer below is for another survey, so the store is given one with that id first.
    devService().store().create("in_app_surveys", QJsonObject { { "id", "csat-1" } });
    const QJsonObject answers { { "liked", "A agenda" } };
    waitForTask(duties->answerInAppSurvey(QJsonObject { { "id", "csat-1" } }, answers));
    const auto answered = service().requestsTo("POST", "/v1/in-app-survey/csat-1/answer");
    ASSERT_EQ(answered.size(), 1U);
    // The answers are the whole body of the request, with nothing wrapped around them; the
    // survey's id travels in the path.
    EXPECT_EQ(answered.front().json().toObject(), answers);
}

TEST_F(ShellAttentionTest, NoSurveyIsAskedForDuringASupportSession)
{
    showShell();
    // Set before the clock moves, since the first look would otherwise find an ordinary session.
    changeUser({ { "impersonation", QJsonObject { { "active", true } } } });
    clock.advance(25s);
    // Gives a request the chance to go out before its absence is checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(service().requestsTo("GET", "/v1/in-app-survey").empty());
}

TEST_F(ShellAttentionTest, TheSurveyWaitsWhileAConsultationIsRecorded)
{
    HomeShell* shell = showShell();
    ShellDuties* duties = shell->duties();
    QList<QJsonObject> due;
    QObject::connect(
        duties, &ShellDuties::inAppSurveyDue, duties, [&](const QJsonObject& survey) { due.append(survey); });
    RecordingSessionFlag& recording = scope().read(recordingSessionOpenProvider);
    // Only the flag is raised here, without a real recording. The look at 25 seconds then holds
    // the survey back, and the one at 55 seconds, with the flag lowered, reports it once.
    recording.setOpen(true);
    clock.advance(25s);
    ASSERT_TRUE(waitUntil([&] { return duties->surveyLooks() == 1; }));
    EXPECT_TRUE(due.isEmpty());
    recording.setOpen(false);
    clock.advance(30s);
    EXPECT_EQ(due.size(), 1);
}

// The service has not opened the recording's session yet: the start is still waiting on it.
TEST_F(ShellAttentionTest, TheSurveyWaitsWhileAConsultationRecordingIsStarting)
{
    // An answer that never comes keeps the recording in its starting state for the whole test. It
    // must be in place before start() is called.
    FakeAnswer held;
    held.hang = true;
    service().replace("POST", QStringLiteral("/v1/patients/{id}/transcription-sessions/start"), held);
    HomeShell* shell = showShell();
    ShellDuties* duties = shell->duties();
    QList<QJsonObject> due;
    QObject::connect(
        duties, &ShellDuties::inAppSurveyDue, duties, [&](const QJsonObject& survey) { due.append(survey); });
    scope().read(recordingProvider).start({}, QStringLiteral("1"), QStringLiteral("Ana Souza"));
    // Waits until the request is out, so that the looks below fall in the middle of the start.
    ASSERT_TRUE(waitUntil(
        [this] { return service().requestsTo("POST", "/v1/patients/1/transcription-sessions/start").size() == 1; }));
    clock.advance(25s);
    ASSERT_TRUE(waitUntil([&] { return duties->surveyLooks() == 1; }));
    clock.advance(30s);
    // A second look, at 55 seconds, shows that the survey is held for as long as the start is
    // pending and not just once.
    ASSERT_TRUE(waitUntil([&] { return duties->surveyLooks() == 2; }));
    EXPECT_TRUE(due.isEmpty());
    // The same state also holds back the reminder to punch the clock.
    EXPECT_FALSE(duties->mayRemindToPunch());
}

TEST_F(ShellAttentionTest, AnAccessRestrictionIsDroppedWhenTheUnitChangesOnly)
{
    showShell();
    AccessRestrictedNotifier& restriction = scope().read(accessRestrictedProvider);
    restriction.set(QJsonObject { { "reason", "plan" } });
    // A change of the user's name within the same unit must leave the restriction in place.
    changeUser({ { "name", "Ana S." } });
    EXPECT_TRUE(restriction.value().has_value());
    // Asserted because the last check means something only if the switch succeeded.
    ASSERT_TRUE(waitForTask(session().switchUnit("11")));
    EXPECT_FALSE(restriction.value().has_value());
}

} // namespace

// A colleague's nudge opens its conversation in the chat dock, flashing, and is then marked read.
TEST_F(ShellAttentionTest, ANudgeOpensItsConversationInTheChatDock)
{
    HomeShell* shell = showShell();
    QStringList shown;
    QObject::connect(shell->duties(), &ShellDuties::teamChatNudged, shell,
        [&shown](const QString& conversation) { shown.append(conversation); });
    // The nudge names its conversation in "data"; that id is what the signal must carry and the
    // dock must open.
    const qint64 nudge
        = devService()
              .store()
              .create("notifications",
                  QJsonObject { { "type", "team_chat.nudge" }, { "user_id", 1 }, { "title", "Cutucada" },
                      { "data", QJsonObject { { "conversation_id", "tc1" } } }, { "read_at", QJsonValue() } })
              .value("id")
              .toInteger();
    refresh();
    // The read mark comes last, so once it is seen the signal and the dock can be checked without
    // further waiting.
    ASSERT_TRUE(waitUntil([&] { return marked(nudge); }));
    // Comparing the whole list also proves that the nudge was announced exactly once.
    EXPECT_EQ(shown, (QStringList { "tc1" }));
    const TeamChatDockController& dock = scope().read(teamChatDockProvider);
    EXPECT_TRUE(dock.windows().contains("tc1"));
    EXPECT_TRUE(dock.isFlashing("tc1"));
}

// A nudge from a conversation begun after the list was read brings the list up to date at once: its
// window shows the conversation's name rather than waiting for the next poll.
TEST_F(ShellAttentionTest, ANudgeFromANewConversationReadsTheListAgain)
{
    HomeShell* shell = showShell();
    QObject::connect(shell->duties(), &ShellDuties::teamChatNudged, shell, [](const QString&) {});
    TeamChatConversationsController& conversations = scope().read(teamChatConversationsProvider);
    // Waits for a known conversation and for loading to end. A read still under way could
    // otherwise pick up the new conversation and hide a nudge that does nothing.
    ASSERT_TRUE(waitUntil([&] { return conversations.byId("tcg").has_value() && !conversations.loading(); }));
    // The clinic's socket stays quiet from here, as when it is down: only the nudge may read the list again.
    devService().store().setChangeListener({});
    // The id goes through QVariant because toString() on a numeric JSON value gives an empty
    // string; this way a number or a text both become usable text.
    const QString created
        = devService()
              .store()
              .create("team_chat_conversations",
                  QJsonObject { { "type", "group" }, { "name", "Cirurgia" }, { "participant_ids", QJsonArray { 1, 2 } },
                      { "unread_by_user", QJsonObject { { "1", 1 }, { "2", 0 } } },
                      { "updated_at", "2026-01-05T12:00:00Z" } })
              .value("id")
              .toVariant()
              .toString();
    // Creating the record must not have reached the list by itself, or the wait below would prove
    // nothing about the nudge.
    ASSERT_FALSE(conversations.byId(created).has_value());
    devService().store().create("notifications",
        QJsonObject { { "type", "team_chat.nudge" }, { "user_id", 1 }, { "title", "Cutucada" },
            { "data", QJsonObject { { "conversation_id", created } } }, { "read_at", QJsonValue() } });
    refresh();
    ASSERT_TRUE(waitUntil([&] { return conversations.byId(created).has_value(); }));
    EXPECT_EQ(conversations.byId(created)->name, u"Cirurgia");
    EXPECT_TRUE(scope().read(teamChatDockProvider).isFlashing(created));
}
