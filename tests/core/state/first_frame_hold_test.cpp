// What waits for the start's first screen: it runs on the turn after the last holder lets go (or is destroyed),
// at once when nobody holds, never for a context gone by then, and a hold taken after the start is ignored.

#include "core/state/first_frame_hold.h"

#include <QCoreApplication>
#include <QObject>

#include <gtest/gtest.h>
#include <memory>

using namespace oravela;

namespace {

TEST(FirstFrameHold, WaitsForEveryHolderWhetherReleasedOrDestroyed)
{
    FirstFrameHold hold;
    int ran = 0;
    hold.whenClear(&hold, [&] { ++ran; });
    EXPECT_EQ(ran, 1);

    QObject page;
    auto shell = std::make_unique<QObject>();
    hold.hold(&page);
    hold.hold(shell.get());
    hold.hold(&page);
    hold.whenClear(&hold, [&] { ++ran; });
    hold.release(&page);
    QCoreApplication::processEvents();
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(hold.isHeld());
    shell.reset();
    EXPECT_FALSE(hold.isHeld());
    QCoreApplication::processEvents();
    EXPECT_EQ(ran, 2);
}

TEST(FirstFrameHold, ATaskOfAGoneContextNeverRunsAndLaterHoldsAreIgnored)
{
    FirstFrameHold hold;
    QObject page;
    hold.hold(&page);
    int ran = 0;
    auto gone = std::make_unique<QObject>();
    hold.whenClear(gone.get(), [&] { ran += 10; });
    hold.whenClear(&page, [&] { ++ran; });
    hold.release(&page);
    gone.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(ran, 1);

    // A page opened later holds nothing back.
    QObject later;
    hold.hold(&later);
    EXPECT_FALSE(hold.isHeld());
    hold.whenClear(&later, [&] { ++ran; });
    EXPECT_EQ(ran, 2);
}

} // namespace
