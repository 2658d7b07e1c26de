// Which conversations the chat dock shows as windows, heads or the pop-up, and how long they flash.

#include "features/team_chat/team_chat_dock_controller.h"

#include "manual_clock.h"

#include <gtest/gtest.h>

using namespace oravela;
using namespace std::chrono_literals;

namespace {

// Works on the dock's state alone, without widgets, scope or service: conversation ids go in by
// opening, minimising and announcing, and the windows, heads, pop-up and flashes are read back.
// The ids are free texts, as the dock does not check them against a list. Flashes run on the
// manual clock and end only when a test moves it.
class TeamChatDockControllerTest : public ::testing::Test
{
protected:
    // Declared before the dock, which is built with it: members are destroyed in reverse order, so
    // the clock outlives the dock and its timers.
    tests::ManualClock clock;
    TeamChatDockController dock { clock };
};

} // namespace

TEST_F(TeamChatDockControllerTest, KeepsAtMostThreeWindowsExpanded)
{
    for (const char* id : { "a", "b", "c", "d" })
        dock.open(id);
    // Opening "d" turns the oldest window, "a", into a head; opening "e" does the same to "b".
    // Nothing is closed, and both lists keep the order of opening.
    EXPECT_EQ(dock.windows(), (QStringList { "b", "c", "d" }));
    EXPECT_EQ(dock.heads(), (QStringList { "a" }));
    dock.open("e");
    EXPECT_EQ(dock.heads(), (QStringList { "a", "b" }));
    // A head opened again comes to the front; the oldest window makes room.
    dock.open("a");
    EXPECT_EQ(dock.windows(), (QStringList { "d", "e", "a" }));
    EXPECT_EQ(dock.openOrder().last(), "a");
    // Restoring by hand may pass three.
    dock.toggleMinimize("b");
    EXPECT_EQ(dock.windows().size(), 4);
    dock.close("b");
    EXPECT_FALSE(dock.openOrder().contains("b"));
}

TEST_F(TeamChatDockControllerTest, MinimisingAConversationNotOpenChangesNothing)
{
    int changes = 0;
    // Listeners redraw on this signal, so a call that changes nothing must not send it.
    QObject::connect(&dock, &Notifier::changed, [&changes] { ++changes; });
    dock.toggleMinimize("ghost");
    EXPECT_TRUE(dock.openOrder().isEmpty());
    EXPECT_FALSE(dock.isMinimized("ghost"));
    EXPECT_EQ(changes, 0);
}

TEST_F(TeamChatDockControllerTest, AnnouncesMessagesByMode)
{
    dock.receiveMessage("a", TeamChatNotificationMode::popup);
    EXPECT_EQ(dock.popupId(), "a");
    EXPECT_TRUE(dock.isFlashing("a"));
    // There is one pop-up at a time and the first keeps its place; a later conversation waits as a
    // flashing head.
    dock.receiveMessage("b", TeamChatNotificationMode::popup);
    EXPECT_EQ(dock.popupId(), "a");
    EXPECT_TRUE(dock.isMinimized("b"));
    EXPECT_TRUE(dock.isFlashing("b"));
    dock.receiveMessage("a", TeamChatNotificationMode::popup);
    EXPECT_EQ(dock.popupId(), "a");
    EXPECT_TRUE(dock.windows().isEmpty());

    dock.open("c");
    dock.receiveMessage("c", TeamChatNotificationMode::icon);
    EXPECT_FALSE(dock.isMinimized("c"));
    EXPECT_TRUE(dock.isFlashing("c"));
    dock.receiveMessage("d", TeamChatNotificationMode::icon);
    EXPECT_TRUE(dock.isMinimized("d"));
    dock.receiveMessage("e", TeamChatNotificationMode::expanded);
    EXPECT_TRUE(dock.windows().contains("e"));
    // Opening the pop-up's conversation makes it a window.
    dock.open("a");
    EXPECT_FALSE(dock.popupId());
    EXPECT_FALSE(dock.isFlashing("a"));
}

TEST_F(TeamChatDockControllerTest, AFlashLastsTwoSecondsFromTheLatestAnnouncement)
{
    dock.receiveNudge("a");
    EXPECT_EQ(dock.windows(), (QStringList { "a" }));
    clock.advance(1000ms);
    dock.receiveNudge("a");
    // The first nudge's two seconds would end at 2000 ms, but the second, at 1000 ms, starts them
    // anew: at 2500 ms it still flashes, at 3000 ms it is over.
    clock.advance(1500ms);
    EXPECT_TRUE(dock.isFlashing("a"));
    clock.advance(500ms);
    EXPECT_FALSE(dock.hasFlashing());

    dock.receiveMessage("b", TeamChatNotificationMode::icon);
    dock.reset();
    EXPECT_FALSE(dock.hasFlashing());
    EXPECT_TRUE(dock.openOrder().isEmpty());
    // A reset has to cancel the timers as well, or an old one would fire into the emptied dock.
    EXPECT_EQ(clock.pendingTimers(), 0);
}
