// The top bar's "Ponto" button and its reminder: the punch dialog opened by hand, the reminder that opens
// by itself near a scheduled entry once per boundary (also after a restart), never while something else is
// on top, the button kept through the minute's status reads, and gone for a member off the time clock.

#include "core/state/provider_scope.h"
#include "core/storage/preferences.h"
#include "core/time/app_clock.h"
#include "core/widgets/dialogs/app_dialog.h"
#include "core/widgets/dialogs/prompt_turns.h"
#include "core/widgets/page/page_header.h"
#include "features/time_clock/screens/time_clock_punch_screen.h"
#include "features/time_clock/time_clock_shortcut.h"

#include "manual_clock.h"
#include "screen_fixture.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QAbstractButton>
#include <QJsonArray>
#include <QPointer>

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;
using namespace std::chrono_literals;

namespace {

class PunchReminderTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        scope().overrideWithValue<AppClock>(appClockProvider, clock);
        session();
        // The demo owner with the reminder on and a Wednesday starting at 11:35 (the test's now is 11:30).
        remindAt("11:35");
    }

    void remindAt(const char* start)
    {
        dev::DemoStore& store = devService().store();
        QJsonObject setting = store.find("time_clock_settings", "1")->value("setting").toObject();
        setting.insert("show_punch_reminder", true);
        setting.insert(
            "schedule", QJsonObject { { "3", QJsonArray { QJsonObject { { "start", start }, { "end", "18:00" } } } } });
        store.update("time_clock_settings", "1", { { "setting", setting } });
    }

    TimeClockShortcut* openShortcut()
    {
        auto* shortcut = show(new TimeClockShortcut(
            "1:1", [this] { return mayRemind; }, false));
        EXPECT_TRUE(waitUntil([shortcut] { return !shortcut->status().isEmpty(); }));
        return shortcut;
    }

    static QString subtitleOf(const TimeClockShortcut* shortcut)
    {
        AppDialog* dialog = shortcut->dialog();
        auto* screen = dialog ? dialog->findChild<TimeClockPunchScreen*>() : nullptr;
        return screen ? screen->header()->subtitle() : QString();
    }

    size_t statusReads() { return service().requestsTo("GET", "/v1/time-clock/status").size(); }

    void closeDialog(TimeClockShortcut* shortcut)
    {
        AppDialog* dialog = shortcut->dialog();
        ASSERT_NE(dialog, nullptr);
        auto* screen = dialog->findChild<TimeClockPunchScreen*>();
        ASSERT_TRUE(waitUntil([screen] { return screen->state().hasValue(); }));
        findNamed<QAbstractButton>(dialog, "punchScreenClose")->click();
        ASSERT_TRUE(waitUntil([shortcut] { return !shortcut->isDialogOpen(); }));
    }

    ManualClock clock;
    bool mayRemind = true;
};

} // namespace

TEST_F(PunchReminderTest, TheReminderOpensOncePerBoundaryAlsoAfterARestart)
{
    TimeClockShortcut* shortcut = openShortcut();
    ASSERT_TRUE(waitUntil([shortcut] { return shortcut->isDialogOpen(); }));
    EXPECT_EQ(subtitleOf(shortcut), u"Está perto da sua entrada (11:35).");
    EXPECT_EQ(readProvider(preferencesProvider).text("punch-reminder:1:1"), u"2026-12-16:start:11:35");
    auto* page = shortcut->dialog()->findChild<TimeClockPunchScreen*>();
    ASSERT_TRUE(waitUntil([page] { return page->state().hasValue(); }));
    const size_t reads = statusReads();
    clock.advance(TimeClockShortcut::refreshInterval);
    settleLayouts();
    EXPECT_EQ(statusReads(), reads) << "no refresh while the punch dialog is open";
    closeDialog(shortcut);

    clock.advance(TimeClockShortcut::refreshInterval);
    ASSERT_TRUE(waitUntil([&] { return statusReads() > reads; }));
    settleLayouts();
    EXPECT_FALSE(shortcut->isDialogOpen()) << "that boundary was announced";

    // The program starts again: a new shortcut in place of the old one.
    TimeClockShortcut* again = openShortcut();
    ASSERT_TRUE(waitUntil([again] { return !again->isRefreshing(); }));
    EXPECT_FALSE(again->isDialogOpen()) << "the preference remembers it";

    // A later boundary of the day comes and replaces the stored one.
    remindAt("11:38");
    clock.advance(TimeClockShortcut::refreshInterval);
    ASSERT_TRUE(waitUntil([again] { return again->isDialogOpen(); }));
    EXPECT_EQ(subtitleOf(again), u"Está perto da sua entrada (11:38).");
    EXPECT_EQ(readProvider(preferencesProvider).text("punch-reminder:1:1"), u"2026-12-16:start:11:38");
    closeDialog(again);
}

TEST_F(PunchReminderTest, NotWhileSomethingElseIsOnTop)
{
    mayRemind = false;
    TimeClockShortcut* shortcut = openShortcut();
    ASSERT_TRUE(waitUntil([shortcut] { return !shortcut->isRefreshing(); }));
    EXPECT_FALSE(shortcut->isDialogOpen());
    EXPECT_FALSE(readProvider(preferencesProvider).contains("punch-reminder:1:1")) << "not announced, not remembered";
    mayRemind = true;
    // Another prompt holding the turns (news being shown, a question after a login) keeps it back too.
    auto otherPrompt = std::make_unique<QObject>();
    readProvider(promptTurnsProvider).hold(otherPrompt.get());
    clock.advance(TimeClockShortcut::refreshInterval);
    ASSERT_TRUE(waitUntil([shortcut] { return !shortcut->isRefreshing(); }));
    EXPECT_FALSE(shortcut->isDialogOpen());
    otherPrompt.reset();
    clock.advance(TimeClockShortcut::refreshInterval);
    ASSERT_TRUE(waitUntil([shortcut] { return shortcut->isDialogOpen(); })) << "a later tick in the window brings it";
    // While it shows, the turns are taken: nothing else opens over it.
    EXPECT_FALSE(readProvider(promptTurnsProvider).isFree());
    closeDialog(shortcut);
}

TEST_F(PunchReminderTest, TheButtonOpensThePunchAndGoesForAMemberOffTheClock)
{
    remindAt("15:00");
    TimeClockShortcut* shortcut = openShortcut();
    ASSERT_NE(shortcut->button(), nullptr);
    EXPECT_EQ(shortcut->button()->text(), u"Ponto");
    shortcut->button()->click();
    ASSERT_TRUE(waitUntil([shortcut] { return shortcut->isDialogOpen(); }));
    EXPECT_EQ(subtitleOf(shortcut), u"Controle interno de jornada da clínica.");
    auto* page = shortcut->dialog()->findChild<TimeClockPunchScreen*>();
    ASSERT_TRUE(waitUntil([page] { return page->state().hasValue(); }));
    const size_t reads = statusReads();
    closeDialog(shortcut);
    // Closing the dialog reads the status again; the next tick must not find that read still running.
    ASSERT_TRUE(waitUntil([&] { return statusReads() > reads && !shortcut->isRefreshing(); }));
    settleLayouts();

    QJsonObject setting = devService().store().find("time_clock_settings", "1")->value("setting").toObject();
    setting.insert("enabled", false);
    devService().store().update("time_clock_settings", "1", { { "setting", setting } });
    clock.advance(TimeClockShortcut::refreshInterval);
    ASSERT_TRUE(waitUntil([shortcut] { return !shortcut->offersButton(); }));
    EXPECT_FALSE(shortcut->isVisible());
}

TEST_F(PunchReminderTest, TheButtonKeepsTheKeyboardThroughEveryStatusRead)
{
    remindAt("15:00");
    TimeClockShortcut* shortcut = openShortcut();
    const QPointer<QAbstractButton> button = shortcut->button();
    ASSERT_NE(button, nullptr);
    button->setFocus();
    const size_t reads = statusReads();
    clock.advance(TimeClockShortcut::refreshInterval);
    ASSERT_TRUE(waitUntil([&] { return statusReads() > reads && !shortcut->isRefreshing(); }));
    EXPECT_EQ(shortcut->button(), button.data());
    EXPECT_EQ(shortcut->window()->focusWidget(), button.data());

    // Narrowed to its icon, it is another button.
    shortcut->setCompact(true);
    EXPECT_TRUE(button.isNull());
    ASSERT_NE(shortcut->button(), nullptr);
    EXPECT_EQ(shortcut->button()->objectName(), u"timeClockShortcutButton");
}
