// The waiting room's panel against a call queue the test controls, polled on the manual clock: new calls,
// the chime only once the sound is on, a lost connection, a slow old answer, and the layout by width. Also
// the agenda's call on the panel through the development service.

#include "core/api/agenda/agenda_api.h"
#include "core/api/appointment/appointment_api.h"
#include "core/diagnostics/error_message.h"
#include "core/json/json_read.h"
#include "core/state/provider_scope.h"
#include "core/time/app_clock.h"
#include "features/agenda/call_panel/call_chime.h"
#include "features/agenda/call_panel/call_panel_feed.h"
#include "features/agenda/call_panel/call_panel_screen.h"
#include "features/agenda/call_panel/call_patient_on_panel.h"
#include "features/agenda/widgets/agenda_record_list_model.h"

#include "manual_clock.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QDateTime>
#include <QFrame>
#include <QJsonArray>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;
using namespace std::chrono_literals;

namespace {

// Runs the waiting room's panel against a queue that lives in the fixture: the replaced GET
// answers from `calls` and `offline` at the moment of each request. A test changes those fields,
// then tick() moves the clock by one polling interval and waits until no poll is in flight, after
// which the screen can be read. Sounds are only counted, through a factory put in place before a
// panel opens. The feed's rules are also tested alone, and the last tests make calls from the
// agenda's side and read the queue back.
class CountingCallChime final : public CallChime
{
public:
    explicit CountingCallChime(int& plays)
        : m_plays(plays)
    {
    }
    void play() override { ++m_plays; }

private:
    // Refers to the factory's counter, so the count outlives the chime, and the factory must
    // outlive the chimes it made.
    int& m_plays;
};

class CountingCallChimeFactory final : public CallChimeFactory
{
public:
    // However many chimes are made, they add to the same counter, so tests read one total.
    std::unique_ptr<CallChime> create() override { return std::make_unique<CountingCallChime>(plays); }
    int plays = 0;
};

QJsonObject panelCall(int id, const char* patient, const char* location = "", const char* professional = "")
{
    // The id supplies the last digit of the hour: call 2 is at 12:05 and call 3 at 13:05. Ids 1 to
    // 9 therefore rise with time, but id 10 would fall back to 10:05.
    return QJsonObject { { "id", QString::number(id) }, { "patient", QString::fromUtf8(patient) },
        { "location", QString::fromUtf8(location) }, { "professional", QString::fromUtf8(professional) },
        { "called_at", QStringLiteral("2026-12-17T1%1:05:00Z").arg(id % 10) } };
}

class CallPanelTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        scope().overrideWithValue<AppClock>(appClockProvider, clock);
        scope().overrideWithValue<CallChimeFactory>(callChimeFactoryProvider, chimes);
        session();
        resizeWindow(1280, 720);
        // The handler reads the fixture's fields each time it is asked, so a test changes the next
        // answer just by setting them.
        service().replace("GET", "/v1/agenda/calls", [this](const RecordedRequest&) {
            if (offline)
                return FakeAnswer::json(QJsonObject { { "message", "fora do ar" } }, 503);
            return FakeAnswer::json(QJsonObject { { "calls", calls } });
        });
    }

    // Checks with EXPECT because gtest's ASSERT macros cannot be used in a function that returns a
    // value. The panel comes back with its first poll already answered.
    CallPanelScreen* open()
    {
        // The interval has to equal the step in tick(), or a tick would no longer stand for one
        // poll.
        auto* panel = show(new CallPanelScreen(4s));
        // The first poll goes out once the page is drawn.
        EXPECT_TRUE(waitUntil([this] { return !service().requestsTo("GET", "/v1/agenda/calls").empty(); }));
        EXPECT_TRUE(answered(panel));
        return panel;
    }

    bool answered(CallPanelScreen* panel)
    {
        // Waits for the panel's own count to reach zero, so a failed answer ends the wait just as
        // a good one does.
        return waitUntil([panel] { return panel->pollsInFlight() == 0; });
    }

    bool tick(CallPanelScreen* panel)
    {
        // One full interval makes the next poll due; the caller asserts on the result before
        // reading the screen.
        clock.advance(4s);
        return answered(panel);
    }

    // Patient and place of each call the history card draws, newest first.
    static QStringList historyLines(QWidget* card)
    {
        QStringList lines;
        auto* rows = card->findChild<QListView*>("callPanelHistory");
        // The lines are read from the list's model, as a list view has no label per row to look
        // up. Without a list the result is empty.
        for (int row = 0; rows && row < rows->model()->rowCount(); ++row) {
            const QModelIndex call = rows->model()->index(row, 0);
            lines.append(call.data(Qt::DisplayRole).toString() + " · " + call.data(agendaSubtitleRole).toString());
        }
        return lines;
    }

    static QString current(CallPanelScreen* panel)
    {
        auto* name = panel->findChild<QLabel*>("call-panel-current");
        // A hidden label counts as no current call, even if it still holds the last name.
        return name && name->isVisible() ? name->text() : QString();
    }

    ManualClock clock;
    CountingCallChimeFactory chimes;
    QJsonArray calls;
    bool offline = false;
};

} // namespace

TEST(CallPanelRules, NameSizeFollowsTheWidth)
{
    // Pairs of width and expected size. Widths 600 and 899 give a twelfth, rounded down (50 and
    // 74); 900 and 1000 give 5.5 percent (49 and 55), so the size drops at 900. A twelfth of 300
    // would be 25 and 5.5 percent of 2400 would be 132, but the results are held at 36 and 120.
    const int cases[][2] = { { 1000, 55 }, { 600, 50 }, { 300, 36 }, { 2400, 120 }, { 899, 74 }, { 900, 49 } };
    for (const auto& c : cases)
        EXPECT_EQ(callPanelNameSize(c[0]), c[1]) << c[0];
}

TEST(CallPanelRules, FeedAnnouncesEachNewCallOnceAndIgnoresOldPolls)
{
    CallPanelFeed feed;
    const JsonList first { panelCall(1, "Maria") };
    const JsonList second { panelCall(2, "José"), panelCall(1, "Maria") };
    EXPECT_FALSE(feed.applyCalls(feed.startPoll(), first)) << "what is current on opening is not new";
    // This poll starts before the next one but is answered after it, which makes it the older of
    // the two.
    const int slow = feed.startPoll();
    EXPECT_TRUE(feed.applyCalls(feed.startPoll(), second));
    // The newer list was already taken, so this answer is dropped whole; the two calls checked
    // next are still the newer list's.
    EXPECT_FALSE(feed.applyCalls(slow, first));
    EXPECT_EQ(feed.calls().size(), 2);
    feed.applyFailure(slow);
    EXPECT_FALSE(feed.offline()) << "a failure older than the list shown says nothing";
    // An empty list is accepted and announces nothing, yet the feed must remember what it
    // announced before, as the next line checks.
    EXPECT_FALSE(feed.applyCalls(feed.startPoll(), {}));
    EXPECT_FALSE(feed.applyCalls(feed.startPoll(), second)) << "a call back after an empty list is not new";
}

TEST_F(CallPanelTest, ShowsNewCallsAndChimesOnlyOnceTheSoundIsOn)
{
    calls = { panelCall(1, "Maria Aparecida", "Consultório 1", "Dr. Bruno Lima") };
    CallPanelScreen* panel = open();
    EXPECT_EQ(current(panel), u"Maria Aparecida");
    EXPECT_TRUE(shows(panel, "CHAMANDO"));
    EXPECT_TRUE(shows(panel, "Dr. Bruno Lima"));
    // A name from the service is a name, never markup.
    EXPECT_EQ(panel->findChild<QLabel*>("call-panel-current")->textFormat(), Qt::PlainText);

    // Calls are listed newest first, so a new one goes to the front.
    calls.prepend(panelCall(2, "José Carlos"));
    ASSERT_TRUE(tick(panel));
    EXPECT_EQ(current(panel), u"José Carlos");
    ASSERT_TRUE(click(panel, "Ligar o som e tela cheia"));
    EXPECT_TRUE(shows(panel, "Som ligado"));
    EXPECT_EQ(button(panel, "Ligar o som e tela cheia"), nullptr);
    // The sound came on after José was called. This poll brings the same list, and that must not
    // make up for the missed chime.
    ASSERT_TRUE(tick(panel));
    EXPECT_EQ(chimes.plays, 0) << "a call made while the sound was off stays silent";

    calls.prepend(panelCall(3, "Ana Beatriz", "Sala de estética"));
    ASSERT_TRUE(tick(panel));
    EXPECT_EQ(current(panel), u"Ana Beatriz");
    // The first call to arrive with the sound on, and so the first to be heard.
    EXPECT_EQ(chimes.plays, 1);
    ASSERT_TRUE(tick(panel));
    EXPECT_EQ(chimes.plays, 1) << "the same newest call again";

    // A separate copy, so emptying `calls` leaves it intact for the return below.
    const QJsonArray kept = calls;
    calls = {};
    ASSERT_TRUE(tick(panel));
    EXPECT_TRUE(shows(panel, "Nenhuma chamada ainda hoje."));
    EXPECT_TRUE(current(panel).isEmpty());
    calls = kept;
    ASSERT_TRUE(tick(panel));
    EXPECT_EQ(current(panel), u"Ana Beatriz");
    EXPECT_EQ(chimes.plays, 1) << "a call coming back first is not new";
    // One poll on opening and six ticks: a tick never sends more than one request.
    EXPECT_EQ(service().requestsTo("GET", "/v1/agenda/calls").size(), 7u);
}

// The panel fills the window, and the whole screen once the sound is on: Esc, Alt+Left and the back button
// lead to the agenda, and the window leaves the full screen the panel asked for.
TEST_F(CallPanelTest, EscAltLeftAndTheBackButtonLeaveThePanel)
{
    const struct
    {
        const char* name;
        std::function<void(CallPanelScreen*)> leave;
    } ways[] = {
        { "Esc", [](CallPanelScreen* panel) { QTest::keyClick(panel, Qt::Key_Escape); } },
        { "Alt+Left", [](CallPanelScreen* panel) { QTest::keyClick(panel, Qt::Key_Left, Qt::AltModifier); } },
        { "the back button", [](CallPanelScreen* panel) { ASSERT_TRUE(click(panel, "Agenda")); } },
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        CallPanelScreen* panel = open();
        // Listening starts before the way out is taken, so the signal cannot be missed.
        QSignalSpy went(panel, &CallPanelScreen::navigationRequested);
        ASSERT_TRUE(click(panel, "Ligar o som e tela cheia"));
        // The window must really have reached full screen first, or the last check of this round
        // would pass without showing anything.
        ASSERT_TRUE(waitUntil([panel] { return panel->window()->isFullScreen(); }));
        way.leave(panel);
        // Exactly one request to leave, read straight after the key or click, so the signal has to
        // come without a delay.
        ASSERT_EQ(went.size(), 1);
        EXPECT_EQ(went.first().first().toString(), u"/agenda");
        EXPECT_TRUE(waitUntil([panel] { return !panel->window()->isFullScreen(); }));
    }
}

TEST_F(CallPanelTest, LostConnectionKeepsTheCallsOnScreen)
{
    offline = true;
    CallPanelScreen* panel = open();
    // Nothing has been received yet, so the panel still says it is loading rather than that there
    // are no calls today.
    EXPECT_TRUE(shows(panel, "Carregando…"));
    EXPECT_TRUE(shows(panel, "Sem conexão, tentando de novo"));

    offline = false;
    calls = { panelCall(1, "Maria Aparecida") };
    ASSERT_TRUE(tick(panel));
    EXPECT_FALSE(shows(panel, "Sem conexão"));
    offline = true;
    ASSERT_TRUE(tick(panel));
    EXPECT_TRUE(shows(panel, "Sem conexão, tentando de novo"));
    // The failed poll changes only the connection message; the last list received stays up.
    EXPECT_EQ(current(panel), u"Maria Aparecida");
    offline = false;
    ASSERT_TRUE(tick(panel));
    EXPECT_FALSE(shows(panel, "Sem conexão"));
    EXPECT_EQ(chimes.plays, 0) << "coming back online announces nothing already shown";
}

TEST_F(CallPanelTest, SlowOldAnswerNeverReplacesTheNewerList)
{
    calls = { panelCall(1, "Maria Aparecida") };
    int asked = 0;
    // Takes the place of the fixture's handler and counts the polls, so that the second one alone
    // gets the old list and a delay.
    service().replace("GET", "/v1/agenda/calls", [this, &asked](const RecordedRequest&) {
        // The second poll's answer comes back after the third one's.
        const QJsonArray now = ++asked == 2 ? QJsonArray { panelCall(1, "Maria Aparecida") } : calls;
        FakeAnswer answer = FakeAnswer::json(QJsonObject { { "calls", now } });
        return asked == 2 ? answer.after(3500ms) : answer;
    });
    CallPanelScreen* panel = open();
    // The sound is turned on so that a wrongly accepted list could be heard as well as seen.
    click(panel, "Ligar o som e tela cheia");
    // Moves the clock without tick(), which would wait for the delayed second answer and leave no
    // chance for the third poll to overtake it.
    clock.advance(4s);
    calls = { panelCall(2, "José Carlos"), panelCall(1, "Maria Aparecida") };
    // Sends the third poll, then waits until no poll is in flight, so the names are read once the
    // overtaken one is settled too.
    ASSERT_TRUE(tick(panel));
    EXPECT_EQ(current(panel), u"José Carlos");
    EXPECT_EQ(chimes.plays, 1);
    // A fourth poll brings the same newest call. If the old list had been taken in between, José
    // could have been announced a second time.
    ASSERT_TRUE(tick(panel));
    EXPECT_EQ(current(panel), u"José Carlos");
    EXPECT_EQ(chimes.plays, 1) << "the old list came and went unseen";
}

TEST_F(CallPanelTest, LayoutByWidth)
{
    calls = { panelCall(1, "Maria Aparecida", "Consultório 1", "Dr. Bruno Lima") };
    CallPanelScreen* panel = open();
    auto* currentCard = panel->findChild<QFrame*>("callPanelCurrentCard");
    auto* historyCard = panel->findChild<QFrame*>("callPanelHistoryCard");
    // Visibility and positions are read only after the layout has settled, here and after each
    // change below.
    settleLayouts();
    EXPECT_FALSE(historyCard->isVisible()) << "one call fills the area";
    grabToPng(&window(), "call_panel_single");

    calls = { panelCall(3, "Ana Beatriz Souza", "Sala de estética", "Dra. Carla Mendes"),
        panelCall(2, "José Carlos Pereira", "Consultório 2"), panelCall(1, "Maria Aparecida", "Consultório 1") };
    ASSERT_TRUE(tick(panel));
    settleLayouts();
    ASSERT_TRUE(historyCard->isVisible());
    // Three calls give two history lines, as the newest is already on the current card.
    EXPECT_EQ(historyLines(historyCard),
        QStringList({ QString::fromUtf8("José Carlos Pereira · Consultório 2"), "Maria Aparecida · Consultório 1" }))
        << "the current call is not repeated";
    EXPECT_GT(historyCard->x(), currentCard->x());
    EXPECT_EQ(historyCard->y(), currentCard->y());
    auto* name = panel->findChild<QLabel*>("call-panel-current");
    // The size follows the width of the area that holds the cards, not that of the card or the
    // window.
    EXPECT_EQ(name->font().pixelSize(), callPanelNameSize(currentCard->parentWidget()->width()));
    grabToPng(&window(), "call_panel_wide");

    resizeWindow(640, 900);
    settleLayouts();
    EXPECT_GT(historyCard->y(), currentCard->y()) << "narrow: the history goes under the current call";
    // The same label is measured again, so the size has to follow a resize and not only a new
    // call.
    EXPECT_EQ(name->font().pixelSize(), callPanelNameSize(currentCard->parentWidget()->width()));
    grabToPng(&window(), "call_panel_narrow");
}

TEST_F(CallPanelTest, CallFromTheAgendaReachesThePanel)
{
    auto* page = show(new QWidget);
    // The appointment is taken from the service's own store, so the call goes to an id the service
    // knows.
    const QJsonArray week = devService().store().all("appointments");
    ASSERT_FALSE(week.isEmpty());
    const QJsonObject appointment = week.first().toObject();
    // The order of the rows matters. A replaced answer stays for the rows after it, so those that
    // need the service's own come first. "no id" opens the table because it checks that there are
    // no notices at all.
    const struct
    {
        const char* name;
        std::optional<FakeAnswer> answer;
        QJsonObject appointment;
        const char* notice; // none: the answer was lost, and the notice says the call may have gone out
    } cases[] = {
        { "no id", std::nullopt, QJsonObject { { "patient_name", "Maria" } }, "" },
        { "development service", std::nullopt, appointment, "Paciente chamado no painel." },
        { "answer lost", std::nullopt, appointment, nullptr },
        { "reply without message", FakeAnswer::json(QJsonObject {}), appointment, "Paciente chamado na TV." },
        { "refused with a reason", FakeAnswer::json(QJsonObject { { "message", "Agendamento cancelado." } }, 422),
            appointment, "Agendamento cancelado." },
        { "refused without one", FakeAnswer::json(QJsonArray { "x" }, 500), appointment,
            "Não foi possível chamar na TV agora." },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.answer)
            service().replace("POST", "/v1/appointments/{id}/call", *c.answer);
        if (!c.notice)
            service().injectFault("POST", "/v1/appointments/{id}/call", { FakeFault::Kind::dropAfterWork });
        // Counted anew for each row, since the requests of earlier rows stay on record.
        const std::size_t before
            = service()
                  .requestsTo("POST", QStringLiteral("/v1/appointments/%1/call").arg(appointment.value("id").toInt()))
                  .size();
        waitForTask(callPatientOnPanel(page, c.appointment));
        const std::size_t after
            = service()
                  .requestsTo("POST", QStringLiteral("/v1/appointments/%1/call").arg(appointment.value("id").toInt()))
                  .size();
        // An empty notice marks the row in which nothing may be sent or told; a null one marks the
        // lost answer, so null is ruled out first.
        if (c.notice && QString::fromUtf8(c.notice).isEmpty()) {
            EXPECT_EQ(after, before);
            EXPECT_TRUE(notices().isEmpty());
            continue;
        }
        // Exactly one more, in the lost-answer row too: the call is not sent again, as the patient
        // may already have been called.
        EXPECT_EQ(after, before + 1);
        ASSERT_FALSE(notices().isEmpty());
        if (c.notice)
            EXPECT_EQ(notices().last(), QString::fromUtf8(c.notice));
        else
            EXPECT_TRUE(tellsOfLostAnswer(notices().last())) << notices().last().toStdString();
    }

    // "Abrir painel" on a notice opens the panel in a window of its own, to put on the TV.
    ASSERT_TRUE(click(&window(), "Abrir painel"));
    // Looked up among the visible dialogs, as it is not inside the test's window; it is closed by
    // hand below for the same reason.
    auto* opened = visibleDialog<CallPanelScreen>();
    ASSERT_NE(opened, nullptr);
    EXPECT_TRUE(opened->isWindow());
    opened->close();
}

class CallQueueDemoTest : public DemoClinicTest
{
};

TEST_F(CallQueueDemoTest, CallsComeNewestFirstAndACheckInStartsTheWait)
{
    // Taken before the call is made, so the list afterwards can be compared with it.
    const JsonList demo = waitForTask(api().agenda().getPatientCalls());
    ASSERT_FALSE(demo.isEmpty());
    EXPECT_EQ(readText(demo.first(), u"patient"), u"Maria Aparecida da Silva") << "the latest demo call first";

    QJsonObject scheduled;
    // Takes the first appointment still scheduled, so that the change to "waiting" further down is
    // a real check-in.
    for (const QJsonValue& item : devService().store().all("appointments")) {
        if (item.toObject().value("status").toString() == u"scheduled") {
            scheduled = item.toObject();
            break;
        }
    }
    ASSERT_FALSE(scheduled.isEmpty());
    const QString id = QString::number(scheduled.value("id").toInt());
    waitForTask(api().appointments().callPatientOnPanel(id));
    const JsonList after = waitForTask(api().agenda().getPatientCalls());
    // The call adds one entry and removes none, and the checks below expect it at the front.
    ASSERT_EQ(after.size(), demo.size() + 1);
    const QJsonObject& newest = after.first();
    EXPECT_FALSE(readText(newest, u"patient").isEmpty());
    // Place and professional need only be present as keys, as their values may be empty; the
    // patient's name may not.
    EXPECT_TRUE(newest.contains("location"));
    EXPECT_TRUE(newest.contains("professional"));
    EXPECT_TRUE(QDateTime::fromString(readText(newest, u"called_at"), Qt::ISODate).isValid());

    const QJsonObject arrived = waitForTask(api().appointments().updateAppointment(id, { { "status", "waiting" } }));
    const QJsonObject record = arrived.value("appointment").toObject();
    // The request sent only the status, so the start of the wait was filled in by the service.
    EXPECT_TRUE(QDateTime::fromString(readText(record, u"waiting_started_at"), Qt::ISODate).isValid());
}
