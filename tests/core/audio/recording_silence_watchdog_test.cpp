/*
 * Feeds the watchdog with pairs of elapsed time and level, and checks how unbroken silence climbs
 * through alert levels until it expires after 900 seconds. Time comes from the ticks alone, so no
 * clock is needed.
 */
#include "core/audio/recording_silence_watchdog.h"

#include <gtest/gtest.h>
#include <limits>

namespace oravela::tests {

using namespace std::chrono_literals;

TEST(RecordingSilenceWatchdog, StagesFollowContinuousSilence)
{
    RecordingSilenceWatchdog watchdog;
    EXPECT_EQ(watchdog.secondsLeft(), 900);
    struct Stage
    {
        int ticks;
        int level;
        bool warning;
        bool expired;
    };
    int done = 0;
    // One watchdog runs through all stages, and done carries the ticks already fed: the stage at
    // 599 adds 299 to the 300 before it. The pairs 299/300 and 599/600 pin the steps to the exact
    // second.
    for (const Stage& stage : { Stage { 299, 0, false, false }, Stage { 300, 1, false, false },
             Stage { 599, 1, false, false }, Stage { 600, 2, true, false }, Stage { 900, 2, true, true } }) {
        for (; done < stage.ticks; ++done)
            watchdog.tick(1s, -60);
        EXPECT_EQ(watchdog.alertLevel(), stage.level) << stage.ticks;
        EXPECT_EQ(watchdog.isWarning(), stage.warning) << stage.ticks;
        EXPECT_EQ(watchdog.hasExpired(), stage.expired) << stage.ticks;
    }
    EXPECT_EQ(watchdog.secondsLeft(), 0);
    EXPECT_FALSE(watchdog.heardSound());
}

TEST(RecordingSilenceWatchdog, ThresholdGapsAndReset)
{
    RecordingSilenceWatchdog watchdog;
    // The threshold itself still counts as silence, and so does a level that is not a number;
    // -42.4 below is the first value taken as sound.
    watchdog.tick(10s, -42.5);
    watchdog.tick(10s, std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(watchdog.silentTime(), 20s);
    // One tick adds at most 60 s, so ten minutes bring the total from 20 s to 80 s and not to 620
    // s. A negative tick adds nothing.
    watchdog.tick(10min, -80); // the computer slept
    EXPECT_EQ(watchdog.silentTime(), 80s);
    watchdog.tick(-5s, -80);
    EXPECT_EQ(watchdog.silentTime(), 80s);
    watchdog.tick(60s, -80);
    EXPECT_EQ(watchdog.silentTime(), 140s);
    watchdog.tick(1s, -42.4);
    EXPECT_EQ(watchdog.silentTime(), 0s);
    EXPECT_TRUE(watchdog.heardSound());
    watchdog.tick(30s, -80);
    // Clears the silence but not the memory that sound was once heard.
    watchdog.reset();
    EXPECT_EQ(watchdog.silentTime(), 0s);
    EXPECT_TRUE(watchdog.heardSound());
}

TEST(RecordingSilenceWatchdog, SecondsLeftRoundUpFromWholeMilliseconds)
{
    // The remainder is cut to whole milliseconds, then rounded up to seconds. With 899500 ms
    // silent, 500 ms are left and show as 1; with 899999500 us, the last 500 us are cut to 0 ms
    // and show as 0.
    const QList<QPair<std::chrono::microseconds, int>> cases { { 899500ms, 1 }, { 899999ms, 1 }, { 899999500us, 0 },
        { 0s, 900 }, { 1500ms, 899 } };
    for (const auto& [silent, left] : cases) {
        RecordingSilenceWatchdog watchdog;
        // Fed in steps of at most 60 s, because a longer tick would be capped: 899.5 s becomes
        // fourteen steps of 60 s and one of 59.5 s.
        for (auto fed = std::chrono::microseconds(0); fed < silent;) {
            const std::chrono::microseconds step = std::min<std::chrono::microseconds>(60s, silent - fed);
            watchdog.tick(step, -90);
            fed += step;
        }
        EXPECT_EQ(watchdog.secondsLeft(), left) << silent.count();
    }
}

} // namespace oravela::tests
