// The punch screen as the demo owner meets it at "/ponto": a whole day punched (entry, lunch and back, exit),
// a punch whose answer was lost (never recorded twice), the retries of a punch that got no answer at all, a
// refusal, the selfie and position rules, the face enrolment, and the clock set to the service's time.

#include "app/manual_notice_clock.h"
#include "core/api/write_action.h"
#include "core/diagnostics/error_message.h"
#include "core/geo/geo_facility.h"
#include "core/state/notifier.h"
#include "core/state/provider_scope.h"
#include "core/time/app_clock.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/dialogs/app_dialog.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/notices/app_notice_clock.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/page/page_header.h"
#include "features/time_clock/flows/punch_flow.h"
#include "features/time_clock/screens/time_clock_punch_screen.h"
#include "features/time_clock/widgets/punch_clock_card.h"
#include "features/time_clock/widgets/shift_progress_bar.h"
#include "features/time_clock/widgets/time_clock_badges.h"
#include "features/time_clock/widgets/today_punches_card.h"

#include "fake_cameras.h"
#include "manual_clock.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "stand_in_camera.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QJsonArray>
#include <QPointer>
#include <QPushButton>
#include <qcoro/qcorosignal.h>

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;
using namespace std::chrono_literals;

namespace {

// A device whose position is refused until the test allows it, then given at once; or one that lets it be
// read and never answers (its positioning service does not run), until the device goes away.
class PunchTestGeo final : public GeoFacility
{
public:
    // Keeps references to the two flags, not copies, so a test can turn the position on after the
    // device was built and the next call follows it. Both flags have to outlive the device.
    PunchTestGeo(const bool& allowed, const bool& hangs)
        : m_allowed(allowed)
        , m_hangs(hangs)
    {
    }
    // Ends the reads still hanging; they resume on the event loop, so the test waits for them to be done.
    void releaseHangingReads() { m_hold->release(); }
    GeoPermission checkPermission() override
    {
        // The condition is read as (m_allowed || m_hangs), so a hanging device reports the
        // permission as given. The wait is then in the read itself and not in the permission.
        return m_allowed || m_hangs ? GeoPermission::whileInUse : GeoPermission::deniedForever;
    }
    QCoro::Task<GeoPermission> requestPermission() override { co_return checkPermission(); }
    // Ignores the accuracy and the time limit it is handed. A hanging read therefore has no end of
    // its own, and whatever ends the wait in a test is the caller's limit.
    QCoro::Task<GeoPosition> currentPosition(GeoAccuracy, std::chrono::milliseconds) override
    {
        // Counted before the outcome is known, so refused and hanging reads count too.
        ++reads;
        if (m_hangs) {
            // Raised before the wait and lowered after it, so zero means no read is still
            // suspended. The coroutine uses the device's own members when it resumes, so the
            // device has to be alive until then.
            ++hanging;
            const QPointer<Hold> hold(m_hold.get());
            // Waits on a signal and not on a timer, so moving the test's clock cannot end the
            // read.
            co_await qCoro(hold.data(), &Notifier::changed);
            --hanging;
            // A released read ends in an error and not in a position.
            throw std::runtime_error("the device went away");
        }
        if (!m_allowed)
            throw std::runtime_error("no position");
        // The tests compare these two numbers with what the location check and the punch carry.
        co_return GeoPosition { -23.5612, -46.6566 };
    }
    // With no earlier position to fall back on, a read that fails or hangs leaves the punch with
    // no position at all.
    std::optional<GeoPosition> lastKnownPosition() override { return std::nullopt; }

    int reads = 0;
    int hanging = 0;

private:
    // Gives the device a signal it can raise itself: one release() resumes each read waiting on it
    // at that moment.
    class Hold : public Notifier
    {
    public:
        void release() { notifyChanged(); }
    };
    const bool& m_allowed;
    const bool& m_hangs;
    std::unique_ptr<Hold> m_hold = std::make_unique<Hold>();
};

// Time has two sources here, moved separately. wallClock() says what time it is at the clinic, and
// clock fires the timers. A test that wants the page to show a later time moves the first and then
// advances the second.
class PunchScreenTest : public ScreenTest
{
protected:
    // The providers are overridden before the session starts and before a screen is shown, so the
    // page gets the manual clock and the test's device instead of the real ones.
    void SetUp() override
    {
        ScreenTest::SetUp();
        scope().overrideWithValue<AppClock>(appClockProvider, clock);
        // The scope owns the device that this makes. A test that needs the device itself reads the
        // provider and casts the result back.
        scope().overrideWith(geoFacilityProvider, [this](ProviderScope&) {
            return std::unique_ptr<GeoFacility>(std::make_unique<PunchTestGeo>(positionAllowed, positionHangs));
        });
        session();
        resizeWindow(1024, 700);
        // A plain member: nothing asked of the device.
        setRules({ { "capture_geolocation", false } });
    }

    // The demo owner's time-clock setting, changed as a manager would.
    void setRules(const QJsonObject& changes, const QJsonObject& member = {})
    {
        // Changes the store and not the page. A test that changes the rules with the screen
        // already open calls refreshStatus() next, so that the page learns of them.
        dev::DemoStore& store = devService().store();
        // The record has to exist: the result of the search is dereferenced without a check.
        QJsonObject record = *store.find("time_clock_settings", "1");
        QJsonObject setting = record.value("setting").toObject();
        // Merges into the present setting, so rules not named keep their values and calls add up.
        // After capture_geolocation true with policy "any", a second call with require_geolocation
        // and "block" leaves all of them on, with "block" in place of "any".
        for (auto it = changes.begin(); it != changes.end(); ++it)
            setting.insert(it.key(), it.value());
        // The member's own fields, such as face_enrolled, stand beside "setting" and not inside
        // it. "setting" is inserted last, so it wins over one given in member.
        QJsonObject update = member;
        update.insert("setting", setting);
        store.update("time_clock_settings", "1", update);
    }

    // The name is a field of the single switches record. The tests here use drop_punch_answer and
    // refuse_punch, and set them after the page has loaded, before the punch.
    void switchOn(const char* name)
    {
        devService().store().update("time_clock_demo_switches", "1", { { name, true } });
    }

    // Returns once the first status has been read. Rules or replaced answers that the first load
    // should meet have to be set before this call. A first load meant to fail cannot use it, since
    // it waits for a value.
    TimeClockPunchScreen* open()
    {
        auto* screen = show(new TimeClockPunchScreen);
        // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
        // After a timeout the test goes on with the screen as it is.
        EXPECT_TRUE(waitUntil([screen] { return screen->state().hasValue(); }));
        return screen;
    }

    // Counts over the whole test, with refused and unanswered tries included, so the numbers
    // compared with it are running totals.
    std::vector<RecordedRequest> punches() { return service().requestsTo("POST", "/v1/time-clock/punch"); }

    // Reads the status the page holds and not the store, so it tells what the page has learnt of
    // the punches.
    static JsonList todayEntries(TimeClockPunchScreen* screen) { return readList(screen->status(), u"entries_today"); }

    // For a punch that is expected to send a request. One stopped earlier, for want of a selfie or
    // a position, would run into the timeout, so those tests click and then wait for the notice.
    bool punchAndWait(TimeClockPunchScreen* screen, const QString& label)
    {
        // Taken before the click, so punches sent earlier in the test are not mistaken for this
        // one.
        const size_t before = punches().size();
        if (!click(screen, label))
            return false;
        // Both conditions are needed: an idle flow alone could be the one from before the punch
        // began, and a sent request alone may still await its answer. The badge is not covered, so
        // callers wait for it apart.
        return waitUntil([this, screen, before] { return punches().size() > before && !screen->flow()->isBusy(); });
    }

    static QString badgeOf(TimeClockPunchScreen* screen)
    {
        // A header without a badge gives an empty text, which is what the test of a member off the
        // time clock looks for.
        auto* badge = qobject_cast<AppBadge*>(screen->header()->findChild<AppBadge*>());
        return badge ? badge->label() : QString();
    }

    // Drives the page's ticking, the retry delay and the position limits. It does not change the
    // time shown, which comes from wallClock().
    ManualClock clock;
    bool positionAllowed = false;
    bool positionHangs = false;
};

} // namespace

// The clinic's clock goes 11:30 for the entry, 12:30 for lunch, and 13:35 for both the return and
// the exit. The badge names the state after each punch: "Fora" is out, "Dentro" is in, "Em almoço"
// is at lunch.
TEST_F(PunchScreenTest, AWholeDayFromEntryToExit)
{
    auto* screen = open();
    EXPECT_EQ(badgeOf(screen), u"Fora");
    EXPECT_TRUE(shows(screen, "Nenhuma batida registrada hoje."));
    // The journey is the sum of both stretches: four hours from 8 to 12 and five from 13 to 18
    // make 09h00.
    EXPECT_EQ(screen->todayCard()->workedText(), u"Trabalhado: 00h00 · Jornada: 09h00")
        << "a Wednesday of 08–12, 13–18";

    ASSERT_TRUE(punchAndWait(screen, "Registrar entrada"));
    ASSERT_TRUE(waitUntil([screen] { return badgeOf(screen) == u"Dentro"; }));
    EXPECT_TRUE(noticesOn(window()).contains("Entrada registrada às 11:30."))
        << noticesOn(window()).join("|").toStdString();
    EXPECT_FALSE(punches().back().json().toObject().contains("kind")) << "an entry sends no kind";
    // SetUp() turned the capture of the position off, so the body has no coordinates.
    EXPECT_FALSE(punches().back().json().toObject().contains("geo_latitude"));
    ASSERT_TRUE(button(screen, "Registrar saída") && button(screen, "Almoço"));
    // The buttons have just been exchanged, so their heights mean something only after the layout
    // has run.
    settleLayouts();
    EXPECT_EQ(button(screen, "Registrar saída")->height(), 52);
    EXPECT_EQ(button(screen, "Almoço")->height(), 52);
    grabToPng(&window(), "time_clock_punch_working");

    // An hour later at the clinic.
    wallClock().setNow(wallClock().now().addSecs(3600));
    // Moving the clinic's time draws nothing by itself. This second lets the page's timer tick,
    // and the tick reads the new time.
    clock.advance(1s);
    // From 11:30 to 12:30 is one hour.
    EXPECT_EQ(screen->todayCard()->workedText(), u"Trabalhado: 01h00 · Jornada: 09h00");
    ASSERT_TRUE(punchAndWait(screen, "Almoço"));
    EXPECT_EQ(punches().back().json().toObject().value("kind"), "lunch");
    ASSERT_TRUE(waitUntil([screen] { return badgeOf(screen) == u"Em almoço"; }));
    // 65 minutes, which the card has to split into 1h05m.
    wallClock().setNow(wallClock().now().addSecs(65 * 60));
    clock.advance(1s);
    EXPECT_EQ(screen->punchCard()->lunchText(), u"Almoçando há 1h05m");
    EXPECT_EQ(screen->todayCard()->workedText(), u"Trabalhado: 01h00 · Jornada: 09h00") << "lunch is not worked";

    ASSERT_TRUE(punchAndWait(screen, "Voltar do almoço"));
    // Going to lunch and coming back send the same kind. The direction is not in the request; it
    // shows in the entries as lunch_out and lunch_in.
    EXPECT_EQ(punches().back().json().toObject().value("kind"), "lunch");
    ASSERT_TRUE(waitUntil([screen] { return badgeOf(screen) == u"Dentro"; }));
    // Made at the same instant as the return from lunch, so this last stretch adds no minutes.
    ASSERT_TRUE(punchAndWait(screen, "Registrar saída"));
    ASSERT_TRUE(waitUntil([screen] { return badgeOf(screen) == u"Fora"; }));

    QStringList types;
    for (const QJsonObject& entry : todayEntries(screen))
        types.append(entry.value("type").toString());
    // The order counts as well as the content: the list is compared as it came, first punch to
    // last.
    EXPECT_EQ(types, (QStringList { "in", "lunch_out", "lunch_in", "out" }));
    EXPECT_EQ(screen->findChildren<QObject*>("todayPunchRow").size(), 4);
    EXPECT_TRUE(button(screen, "Registrar entrada"));
}

// A punch made from the keyboard draws the page again with other controls: the keyboard lands on the new first one.
TEST_F(PunchScreenTest, AKeyboardPunchLeavesTheFocusOnTheNextPunch)
{
    // The punch's notice stays: the focus must not wait for it to go.
    ManualNoticeClock noticeClock;
    // Has to be set before the screen opens and the notice is made. The cast names the interface,
    // since the template takes its type from the argument.
    scope().overrideWithValue(appNoticeClockProvider, static_cast<AppNoticeClock&>(noticeClock));
    auto* screen = open();
    // A widget gets the keyboard focus only in an active window.
    screen->activateWindow();
    QAbstractButton* entry = button(screen, "Registrar entrada");
    ASSERT_NE(entry, nullptr);
    entry->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(waitUntil([entry] { return entry->hasFocus(); }));
    // Space is the key that presses a focused button in Qt. From here on the test does not use the
    // entry pointer, since the punch replaces the controls.
    QTest::keyClick(entry, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([this, screen] { return !punches().empty() && !screen->flow()->isBusy(); }));
    // The new button is awaited before its focus is asked for, because the next check dereferences
    // it without a null test.
    ASSERT_TRUE(waitUntil([screen] { return button(screen, "Registrar saída") != nullptr; }));
    EXPECT_TRUE(waitUntil([screen] { return button(screen, "Registrar saída")->hasFocus(); }));
    // The notice is still up at this point, which shows that the focus moved while it stood.
    EXPECT_TRUE(noticesOn(window()).contains("Entrada registrada às 11:30."));
}

// The flow's way out of a lost answer is to read the status again. There the entry is already
// listed, so it reports success with a general notice and does not send the punch anew.
TEST_F(PunchScreenTest, ALostAnswerIsNotRecordedTwice)
{
    auto* screen = open();
    // The service records the punch and the answer never arrives.
    switchOn("drop_punch_answer");
    ASSERT_TRUE(punchAndWait(screen, "Registrar entrada"));
    ASSERT_TRUE(waitUntil([screen] { return badgeOf(screen) == u"Dentro"; }));
    EXPECT_EQ(punches().size(), 1u) << "the status showed the punch: no second send";
    EXPECT_EQ(todayEntries(screen).size(), 1);
    EXPECT_TRUE(noticesOn(window()).contains("Ponto registrado."));
    EXPECT_EQ(visibleDialog<AppDialog>({ &window() }), nullptr) << "no 'not recorded' question";
}

// Each round is a punch without an answer, a status that shows no new entry, and a wait of
// retryDelay. After the third try the flow stops and says so in a dialog.
TEST_F(PunchScreenTest, NoAnswerThreeTimesSaysThePunchWasNotRecorded)
{
    auto* screen = open();
    // The replaced answer stands in front of the demo service, so the store records nothing and
    // the status read afterwards truthfully shows no punch.
    service().replace("POST", "/v1/time-clock/punch", FakeAnswer::dropped());
    click(screen, "Registrar entrada");
    ASSERT_TRUE(waitUntil([this] { return punches().size() == 1; }));
    // Each try waits two seconds once the status showed nothing new (the page's clock is the other timer).
    ASSERT_TRUE(waitUntil([this] { return clock.pendingTimers() == 2; }));
    // Tests the edge of the delay: one millisecond short of it nothing is sent, and the next
    // millisecond sends the second try.
    clock.advance(TimeClockPunchFlow::retryDelay - 1ms);
    EXPECT_EQ(punches().size(), 1u);
    clock.advance(1ms);
    ASSERT_TRUE(waitUntil([this] { return punches().size() == 2; }));
    // The clock may be advanced only when the new retry timer exists. Advanced earlier, it would
    // pass before the wait began and the third try would not come.
    ASSERT_TRUE(waitUntil([this] { return clock.pendingTimers() == 2; }));
    clock.advance(TimeClockPunchFlow::retryDelay);
    ASSERT_TRUE(waitUntil([this] { return punches().size() == 3; }));
    ASSERT_TRUE(waitUntil([screen] { return !screen->flow()->isBusy(); }));
    EXPECT_TRUE(waitUntil([] { return visibleDialog<AppDialog>() != nullptr; }));
    auto* dialog = visibleDialog<AppDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(shows(dialog, "A batida NÃO foi registrada"));
    // Collects the different keys sent, so a size of one means that the tries share a key.
    const auto keys = [this] {
        QSet<QByteArray> seen;
        for (const RecordedRequest& punch : punches())
            seen.insert(punch.header(idempotencyKeyHeader));
        return seen;
    };
    EXPECT_EQ(keys().size(), 1) << "the three tries are one punch for a service that honours the key";
    click(dialog, "Entendi");
    // Ten seconds is five times the two-second delay, ample for another try if one were still
    // waiting.
    clock.advance(10s);
    EXPECT_EQ(punches().size(), 3u) << "no fourth try";
}

// Without an answer, and without a status that says whether the punch was recorded, nobody knows: it is said
// so, not "not recorded", and the next tap goes under the same key.
TEST_F(PunchScreenTest, NoAnswerAndNoStatusIsToldAsUnknownAndTriedAgainUnderItsKey)
{
    auto* screen = open();
    service().replace("POST", "/v1/time-clock/punch", FakeAnswer::dropped());
    // Replaced after open(), so the page has its first status and its buttons. The status reads
    // made between the tries are the ones that fail.
    service().replace("GET", "/v1/time-clock/status", FakeAnswer::dropped());
    click(screen, "Registrar entrada");
    // The click sends the first try, so the loop brings the second and the third, each after its
    // own delay.
    for (size_t tries = 2; tries <= 3; ++tries) {
        ASSERT_TRUE(waitUntil([this] { return clock.pendingTimers() == 2; }));
        clock.advance(TimeClockPunchFlow::retryDelay);
        ASSERT_TRUE(waitUntil([this, tries] { return punches().size() == tries; }));
    }
    ASSERT_TRUE(waitUntil([screen] { return !screen->flow()->isBusy(); }));
    EXPECT_TRUE(waitUntil([this] { return noticesOn(window()).contains(ErrorTexts::unconfirmedSave); }));
    EXPECT_EQ(visibleDialog<AppDialog>({ &window() }), nullptr) << "no claim that it was not recorded";

    click(screen, "Registrar entrada");
    // The fourth request comes from the new tap and not from a retry, as the flow was idle before
    // it. Its key has to be the earlier one, or a punch already recorded could be recorded twice.
    ASSERT_TRUE(waitUntil([this] { return punches().size() == 4; }));
    QSet<QByteArray> keys;
    for (const RecordedRequest& punch : punches())
        keys.insert(punch.header(idempotencyKeyHeader));
    EXPECT_EQ(keys.size(), 1) << "the tap after an unknown outcome is the same punch";
}

// A refusal is an answer, so none of the retry path applies: no status to compare, no delay, one
// request, and the service's own text in the notice.
TEST_F(PunchScreenTest, ARefusalShowsTheServicesFirstReason)
{
    auto* screen = open();
    switchOn("refuse_punch");
    ASSERT_TRUE(punchAndWait(screen, "Registrar entrada"));
    ASSERT_TRUE(
        waitUntil([this] { return noticesOn(window()).contains("O ponto está bloqueado nesta demonstração."); }));
    EXPECT_EQ(punches().size(), 1u) << "a refusal is not tried again";
    EXPECT_EQ(badgeOf(screen), u"Fora");
}

// The photo comes first and the punch second: the picture is uploaded, and the punch then carries
// the stored file's id. Without a picture the flow ends before anything is sent.
TEST_F(PunchScreenTest, ASelfieMemberPunchesWithTheCamerasPhoto)
{
    setRules({ { "require_selfie", true } });
    std::optional<CameraPhoto> next = CameraPhoto::noCamera();
    const StandInCamera camera(scope(), [&next] { return *next; });
    auto* screen = open();
    EXPECT_EQ(screen->findChild<QLabel*>("punchRequirements")->text(), u"selfie obrigatória ao bater o ponto");

    click(screen, "Registrar entrada");
    ASSERT_TRUE(
        waitUntil([this] { return noticesOn(window()).contains("A selfie é obrigatória para registrar o ponto."); }));
    EXPECT_TRUE(punches().empty()) << "nothing is sent without the photo";

    // The length is given by hand: two bytes, a space and the six letters make 9. The space also
    // ends the hexadecimal escape.
    next = CameraPhoto::taken(QByteArray("\xFF\xD8 selfie", 9));
    ASSERT_TRUE(punchAndWait(screen, "Registrar entrada"));
    // One capture that found no camera and one that gave the photo.
    EXPECT_EQ(camera.captures(), 2);
    const QJsonObject body = punches().back().json().toObject();
    ASSERT_TRUE(body.value("selfie_stored_file_id").isString());
    const auto uploads = service().requestsTo("POST", "/v1/files/upload-url");
    // One upload for two taps, as the first tap had no picture to store.
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads.front().json().toObject().value("resource_type"), "time_clock_selfie");
    EXPECT_EQ(uploads.front().json().toObject().value("original_name"), "selfie_ponto.jpg");
    ASSERT_TRUE(waitUntil([screen] { return badgeOf(screen) == u"Dentro"; }));
}

// Through the camera dialog: a computer without a camera gets the selfie's own message at once, and with
// one plugged in the photo taken goes with the punch.
TEST_F(PunchScreenTest, ASelfiePunchIsTakenThroughTheCameraDialog)
{
    setRules({ { "require_selfie", true } });
    FakeCameraDevices cameras(scope());
    // The list is kept before the devices are unplugged, so the same ones can be plugged in again
    // later.
    const QList<CameraDevice> plugged = cameras.cameras();
    cameras.unplugAll();
    auto* screen = open();
    click(screen, "Registrar entrada");
    ASSERT_TRUE(
        waitUntil([this] { return noticesOn(window()).contains("A selfie é obrigatória para registrar o ponto."); }));
    // The second click has to meet an idle flow, so the first one is awaited to its end.
    ASSERT_TRUE(waitUntil([screen] { return !screen->flow()->isBusy(); }));
    // With nothing plugged in, the flow gives up without opening a device.
    EXPECT_EQ(cameras.openings(), 0);

    cameras.setCameras(plugged);
    click(screen, "Registrar entrada");
    ASSERT_TRUE(takePictureInCameraDialog());
    ASSERT_TRUE(waitUntil([this, screen] { return punches().size() == 1u && !screen->flow()->isBusy(); }));
    EXPECT_TRUE(punches().front().json().toObject().value("selfie_stored_file_id").isString());
    const auto uploads = service().requestsTo("POST", "/v1/files/upload-url");
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads.front().json().toObject().value("original_name"), "selfie_ponto.jpg");
    // The camera is let go once the picture is taken; a device still held would keep its source
    // here.
    EXPECT_EQ(cameras.heldSource(), nullptr);
    ASSERT_TRUE(waitUntil([screen] { return badgeOf(screen) == u"Dentro"; }));
}

// Two rules on one page. First the position is wanted but not required, and a refusing device
// costs nothing but a remark. Then it is required under "block", and the position read is checked
// before the punch goes.
TEST_F(PunchScreenTest, ThePositionGoesWhenReadAndIsCheckedUnderARule)
{
    setRules({ { "capture_geolocation", true }, { "location_policy", "any" } });
    auto* screen = open();
    EXPECT_EQ(service().requestsTo("GET", "/v1/time-clock/status").size(), 1u);
    // Denied on this device: the punch goes without it and says so.
    ASSERT_TRUE(punchAndWait(screen, "Registrar entrada"));
    EXPECT_FALSE(punches().back().json().toObject().contains("geo_latitude"));
    EXPECT_TRUE(service().requestsTo("POST", "/v1/time-clock/check-location").empty()) << "\"any\" checks nothing";
    ASSERT_TRUE(waitUntil([this] {
        return noticesOn(window()).contains(
            "Entrada registrada às 11:30. Registrado sem localização: o aparelho não a disponibilizou.");
    }));

    // The device refers to this flag, so it gives its position from now on without being built
    // again.
    positionAllowed = true;
    setRules({ { "require_geolocation", true }, { "location_policy", "block" } });
    // The page still holds the rules of the entry; this read brings it the stricter ones before
    // the next tap.
    waitForTask(screen->refreshStatus());
    ASSERT_TRUE(punchAndWait(screen, "Registrar saída"));
    const auto checks = service().requestsTo("POST", "/v1/time-clock/check-location");
    // This one check belongs to the exit; the entry made under "any" asked for none.
    ASSERT_EQ(checks.size(), 1u);
    EXPECT_EQ(checks.front().json().toObject().value("geo_latitude").toDouble(), -23.5612);
    // The check and the punch carry the same reading, here its longitude and above its latitude.
    EXPECT_EQ(punches().back().json().toObject().value("geo_longitude").toDouble(), -46.6566);
    ASSERT_TRUE(waitUntil([screen] { return badgeOf(screen) == u"Fora"; }));
    // The place of the punch, from today's list.
    EXPECT_FALSE(screen->findChildren<QWidget*>("todayPunchPlace").isEmpty());
}

// A hanging device costs a punch 30 seconds at most, 15 for each of two reads. What happens then
// depends on the rule: with capture alone the punch goes without a position, and with a required
// one it is not sent.
TEST_F(PunchScreenTest, ADeviceThatNeverGivesThePositionHoldsThePunchOnlyToItsLimit)
{
    positionHangs = true;
    setRules({ { "capture_geolocation", true }, { "location_policy", "any" } });
    auto* screen = open();
    // The cast holds because SetUp() has the provider make this type. The counts mean something
    // only if this is the instance that the page reads from.
    auto& device = static_cast<PunchTestGeo&>(readProvider(geoFacilityProvider));
    click(screen, "Registrar entrada");
    // The clock is moved only after the read has begun, so that the limit is already running when
    // the 15 seconds pass.
    ASSERT_TRUE(waitUntil([&device] { return device.reads == 1; }));
    EXPECT_TRUE(screen->flow()->isBusy());
    // A precise read, then a coarse one, each given its 15 seconds on the test's clock.
    clock.advance(15s);
    // The first limit does not end the punch; it starts the second read.
    ASSERT_TRUE(waitUntil([&device] { return device.reads == 2; }));
    EXPECT_TRUE(punches().empty());
    clock.advance(15s);
    // Only captured: the punch goes without it and says so.
    ASSERT_TRUE(waitUntil([this, screen] { return punches().size() == 1 && !screen->flow()->isBusy(); }));
    EXPECT_FALSE(punches().back().json().toObject().contains("geo_latitude"));
    ASSERT_TRUE(waitUntil([this] {
        return noticesOn(window()).contains(
            "Entrada registrada às 11:30. Registrado sem localização: o aparelho não a disponibilizou.");
    })) << noticesOn(window()).join("|").toStdString();

    // Required: nothing is sent, and the member is told why.
    setRules({ { "require_geolocation", true }, { "location_policy", "block" } });
    waitForTask(screen->refreshStatus());
    click(screen, "Registrar saída");
    // The counter runs on from the entry's two reads, so the exit brings the third and the fourth.
    ASSERT_TRUE(waitUntil([&device] { return device.reads == 3; }));
    clock.advance(15s);
    ASSERT_TRUE(waitUntil([&device] { return device.reads == 4; }));
    clock.advance(15s);
    ASSERT_TRUE(waitUntil([this] {
        return noticesOn(window()).contains("A localização é obrigatória. Ligue a localização do celular e permita o "
                                            "acesso ao aplicativo nos ajustes.");
    }));
    EXPECT_FALSE(screen->flow()->isBusy());
    // The one request is still the entry's.
    EXPECT_EQ(punches().size(), 1u);
    // Giving up on a read does not end it: the device still has them suspended, and now they
    // resume with an error.
    device.releaseHangingReads();
    // Has to be reached before the test ends, because each resumed read still writes to the
    // device's counter.
    ASSERT_TRUE(waitUntil([&device] { return device.hanging == 0; }));
    EXPECT_EQ(punches().size(), 1u) << "a late answer sends nothing";
}

// Two ways for the block rule to stop a punch: no position at all, which is settled on the device,
// and a position outside the allowed places, which the service decides.
TEST_F(PunchScreenTest, AFarPlaceIsRefusedUnderTheBlockRule)
{
    setRules({ { "require_geolocation", true }, { "location_policy", "block" } });
    auto* screen = open();
    ASSERT_TRUE(button(screen, "Registrar entrada"));
    // Without a position, required, nothing is sent.
    click(screen, "Registrar entrada");
    ASSERT_TRUE(waitUntil([this] {
        return noticesOn(window()).contains("A localização é obrigatória. Ligue a localização do celular e permita o "
                                            "acesso ao aplicativo nos ajustes.");
    }));
    EXPECT_TRUE(punches().empty());
    // With no position there is nothing to check, so the service is not asked either.
    EXPECT_TRUE(service().requestsTo("POST", "/v1/time-clock/check-location").empty());

    // Far from both places of the demo clinic.
    devService().store().replaceAll("time_clock_locations",
        QJsonArray { QJsonObject { { "id", "far" }, { "name", "Filial Norte" }, { "latitude", -22.9 },
            { "longitude", -43.2 }, { "radius_meters", 100 } } });
    // The one place left is roughly 360 km from the position the device gives, and its radius is
    // 100 metres.
    positionAllowed = true;
    click(screen, "Registrar entrada");
    // The check is awaited first and the idle flow second. An idle flow alone could be the one
    // from before the tap.
    ASSERT_TRUE(waitUntil([this] { return !service().requestsTo("POST", "/v1/time-clock/check-location").empty(); }));
    ASSERT_TRUE(waitUntil([screen] { return !screen->flow()->isBusy(); }));
    EXPECT_TRUE(punches().empty()) << "the refused check stops the punch";
    const QStringList shown = noticesOn(window());
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](const QString& text) {
        // Matches the start of the notice and leaves the rest of its wording open.
        return text.startsWith("Você está fora dos locais permitidos");
    })) << shown.join(" | ").toStdString();
}

TEST_F(PunchScreenTest, TheFaceIsEnrolledBeforeTheFirstPunch)
{
    // face_enrolled goes in as a field of the member, outside the setting with the rules.
    setRules({ { "require_face_recognition", true }, { "require_selfie", true } }, { { "face_enrolled", false } });
    std::optional<CameraPhoto> next = CameraPhoto::noCamera();
    const StandInCamera camera(scope(), [&next] { return *next; });
    auto* screen = open();
    EXPECT_TRUE(shows(screen, "Antes da primeira batida com conferência facial, cadastre uma foto sua."));
    EXPECT_FALSE(button(screen, "Registrar entrada")) << "no punch before the enrolment";

    // The answer is queued before the click, as the click is what brings up the question. One is
    // needed for each tap, since each tap asks for consent anew.
    answers().answerNext(confirmDialogKey, false);
    click(screen, "Cadastrar minha foto");
    settleLayouts();
    EXPECT_EQ(camera.captures(), 0) << "no consent, no photo";

    answers().answerNext(confirmDialogKey, true);
    click(screen, "Cadastrar minha foto");
    ASSERT_TRUE(waitUntil([this] {
        return noticesOn(window()).contains(
            "Nenhuma câmera disponível neste aparelho. Cadastre sua foto em um aparelho com câmera.");
    }));
    // Consent alone sends nothing; the enrolment needs the photo as well.
    EXPECT_TRUE(service().requestsTo("POST", "/v1/time-clock/face-enrollment").empty());

    next = CameraPhoto::taken("jpeg-face");
    answers().answerNext(confirmDialogKey, true);
    click(screen, "Cadastrar minha foto");
    // The entry button is the sign that the page has learnt of the enrolment, as it was absent
    // until then.
    ASSERT_TRUE(waitUntil([screen] { return button(screen, "Registrar entrada") != nullptr; }));
    const auto enrolments = service().requestsTo("POST", "/v1/time-clock/face-enrollment");
    ASSERT_EQ(enrolments.size(), 1u);
    // The consent given in the dialog travels with the request.
    EXPECT_TRUE(enrolments.front().json().toObject().value("consent").toBool());
    EXPECT_TRUE(noticesOn(window()).contains("Foto cadastrada. Agora você pode registrar o ponto."));
    // The enrolment photo has its own file name, different from the selfie_ponto.jpg of a punch.
    EXPECT_EQ(service().requestsTo("POST", "/v1/files/upload-url").front().json().toObject().value("original_name"),
        "cadastro_ponto.jpg");
}

TEST_F(PunchScreenTest, AnEnrolmentWhoseAnswerIsLostIsToldAsUnconfirmedAndReadAgain)
{
    setRules({ { "require_face_recognition", true }, { "require_selfie", true } }, { { "face_enrolled", false } });
    const StandInCamera camera(scope(), [] { return CameraPhoto::taken("jpeg-face"); });
    auto* screen = open();
    // This answer replaces the service's handling, so nothing is stored and the status goes on
    // saying that the face is not enrolled.
    service().replace("POST", "/v1/time-clock/face-enrollment", FakeAnswer::dropped());
    // Taken before the tap, so the read made by opening the page does not pass for the one
    // expected afterwards.
    const size_t readsBefore = service().requestsTo("GET", "/v1/time-clock/status").size();
    answers().answerNext(confirmDialogKey, true);
    click(screen, "Cadastrar minha foto");
    ASSERT_TRUE(waitUntil([this] {
        const QStringList shown = noticesOn(window());
        return std::any_of(shown.begin(), shown.end(), [](const QString& text) { return tellsOfLostAnswer(text); });
    }));
    // The general failure text would tell the member that nothing happened, which a lost answer
    // cannot show.
    EXPECT_FALSE(noticesOn(window()).contains("Não foi possível completar a operação. Tente novamente."));
    EXPECT_TRUE(waitUntil([this, readsBefore] {
        return service().requestsTo("GET", "/v1/time-clock/status").size() > readsBefore;
    })) << "the status is read again to show whether the face was enrolled";
    ASSERT_TRUE(waitUntil([screen] { return !screen->flow()->isBusy(); }));
    EXPECT_TRUE(button(screen, "Cadastrar minha foto")) << "still not enrolled: offered again";
}

// Being off the time clock is a loaded state and not an error, so open() gets its value. The page
// gives the explanation in place of the badge and the punch buttons.
TEST_F(PunchScreenTest, AMemberOffTheTimeClockSeesWhy)
{
    setRules({ { "enabled", false } });
    auto* screen = open();
    EXPECT_TRUE(shows(screen, "Você não participa do controle de ponto"));
    EXPECT_TRUE(badgeOf(screen).isEmpty());
    EXPECT_FALSE(button(screen, "Registrar entrada"));
}

TEST_F(PunchScreenTest, TheClockFollowsTheService)
{
    // The service's clock three minutes ahead of this computer's.
    service().replace("GET", "/v1/time-clock/status", [this](const RecordedRequest&) {
        // The lambda runs at each request, so the instant sent is three minutes ahead at whatever
        // time it is asked. The answer names no journey, which the checks on the bar and the
        // worked text depend on.
        return FakeAnswer::json(QJsonObject { { "enabled", true }, { "entries_today", QJsonArray {} },
            { "server_time", wallClock().now().addSecs(180).toString(Qt::ISODate) } });
    });
    auto* screen = open();
    // The offset is the service's instant less this computer's: 180 seconds.
    EXPECT_EQ(screen->serverOffsetSeconds(), 180);
    clock.advance(1s);
    // 11:30:00 and the offset of three minutes make 11:33:00. The second just advanced ticks the
    // page but does not move the clinic's time, so the seconds stay at zero.
    EXPECT_EQ(screen->punchCard()->clockText(), u"11:33:00");
    EXPECT_EQ(screen->todayCard()->bar()->isVisible(), false) << "no journey, no bar";
    EXPECT_EQ(screen->todayCard()->workedText(), u"Trabalhado: 00h00");

    // An answer without an instant keeps the offset.
    service().replace("GET", "/v1/time-clock/status", [](const RecordedRequest&) {
        // "agora" is not a date, so no offset can be worked out of it. Falling back to zero would
        // make the page's clock jump by three minutes.
        return FakeAnswer::json(QJsonObject { { "enabled", true }, { "server_time", "agora" } });
    });
    waitForTask(screen->refreshStatus());
    EXPECT_EQ(screen->serverOffsetSeconds(), 180);
}

// A failure is shown according to what the page already has: with no status yet it takes the whole
// page and offers the retry, and with one loaded it becomes a notice over the page that stays.
TEST_F(PunchScreenTest, AFailedFirstLoadOffersTheRetryAndARefreshKeepsThePage)
{
    // Captured by reference, so the same replaced answer fails or succeeds as the test sets it.
    bool failing = true;
    service().replace("GET", "/v1/time-clock/status", [&failing](const RecordedRequest&) {
        if (failing)
            return FakeAnswer::json(QJsonObject { { "message", "Serviço em manutenção." } }, 503);
        return FakeAnswer::json(QJsonObject { { "enabled", true }, { "entries_today", QJsonArray {} } });
    });
    // Shown without open(), which would wait for a value that this first load does not bring.
    auto* screen = show(new TimeClockPunchScreen);
    ASSERT_TRUE(waitUntil([screen] { return screen->state().status() == LoadStatus::failed; }));
    EXPECT_TRUE(shows(screen, "Serviço em manutenção."));
    EXPECT_FALSE(button(screen, "Registrar entrada"));
    failing = false;
    click(screen, "Tentar novamente");
    ASSERT_TRUE(waitUntil([screen] { return screen->state().hasValue(); }));
    EXPECT_TRUE(button(screen, "Registrar entrada"));

    // A later failure keeps the page and says why.
    failing = true;
    waitForTask(screen->refreshStatus());
    EXPECT_TRUE(button(screen, "Registrar entrada"));
    EXPECT_TRUE(noticesOn(window()).contains("Serviço em manutenção."));
}

TEST_F(PunchScreenTest, FitsTheSmallWindows)
{
    auto* screen = open();
    for (const QSize size : { QSize(1366, 768), QSize(1024, 700) }) {
        resizeWindow(size.width(), size.height());
        settleLayouts();
        // The card's width has a ceiling of 560 in both windows, so it does not stretch with the
        // wider one.
        EXPECT_LE(screen->punchCard()->width(), 560);
        grabToPng(&window(), QStringLiteral("time_clock_punch_%1").arg(size.width()));
    }
}
