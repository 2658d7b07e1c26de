/*
 * Drives a Debouncer with a clock moved by hand, so pauses take no real time and each run has an
 * exact millisecond. Scripts of steps are played against one debouncer, whose actions note their
 * name and the clock's time. A second test covers actions that touch the debouncer running them.
 */
#include "core/time/debouncer.h"

#include "manual_clock.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace oravela;
using namespace std::chrono_literals;

namespace {

// One step of a debouncer script: `call` with a name, `wait` with milliseconds, `flush`, `cancel`, `drop`
// (the debouncer is destroyed).
struct DebounceStep
{
    std::string what;
    std::string name = {};
    int ms = 0;
};

} // namespace

TEST(Debouncer, RunsTheLastCallOnceTheCallsPause)
{
    struct Case
    {
        const char* name;
        std::vector<DebounceStep> steps;
        std::vector<std::string> ran; // "name@ms"
    };
    // In the second script the calls come at 0, 200 and 400 ms. Each replaces the one before and
    // restarts the 300 ms pause, so only "c" runs, at 700.
    const Case cases[] = {
        { "one call waits the pause", { { "call", "a" }, { "wait", {}, 299 }, { "wait", {}, 1 } }, { "a@300" } },
        { "each call restarts the wait and replaces the action",
            { { "call", "a" }, { "wait", {}, 200 }, { "call", "b" }, { "wait", {}, 200 }, { "call", "c" },
                { "wait", {}, 1000 } },
            { "c@700" } },
        { "calls after the run start a new wait",
            { { "call", "a" }, { "wait", {}, 300 }, { "call", "b" }, { "wait", {}, 300 } }, { "a@300", "b@600" } },
        { "flush runs at once and nothing later",
            { { "call", "a" }, { "wait", {}, 100 }, { "flush" }, { "wait", {}, 1000 } }, { "a@100" } },
        { "flush without a pending call does nothing", { { "flush" }, { "wait", {}, 1000 } }, {} },
        { "cancel drops the pending action", { { "call", "a" }, { "cancel" }, { "wait", {}, 1000 } }, {} },
        { "a destroyed debouncer runs nothing", { { "call", "a" }, { "drop" }, { "wait", {}, 1000 } }, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the debouncer that uses it, so it is destroyed after it.
        tests::ManualClock clock;
        // Held by pointer so that a `drop` step can destroy it in the middle of a script.
        auto debouncer = std::make_unique<Debouncer>(clock, 300ms);
        std::vector<std::string> ran;
        for (const DebounceStep& step : c.steps) {
            if (step.what == "call")
                debouncer->call([&ran, &clock, name = step.name] {
                    ran.push_back(name + "@" + std::to_string(clock.now().count()));
                });
            else if (step.what == "wait")
                clock.advance(std::chrono::milliseconds(step.ms));
            else if (step.what == "flush")
                debouncer->flush();
            else if (step.what == "cancel")
                debouncer->cancel();
            else if (step.what == "drop")
                debouncer.reset();
        }
        EXPECT_EQ(ran, c.ran);
        // No timer may be left behind, whether the action ran, was flushed or cancelled, or lost
        // its debouncer.
        EXPECT_EQ(clock.pendingTimers(), 0);
    }
}

TEST(Debouncer, AnActionMayCallAgainOrDestroyItsOwner)
{
    tests::ManualClock clock;
    Debouncer debouncer(clock, 100ms);
    int runs = 0;
    // The type is written out because the lambda refers to `again` itself, which `auto` would not
    // allow.
    std::function<void()> again = [&] {
        if (++runs < 3)
            debouncer.call(again);
    };
    debouncer.call(again);
    // One advance must also fire timers set while it is under way: the runs fall at 100, 200 and
    // 300 ms, and the third sets no new one.
    clock.advance(1000ms);
    EXPECT_EQ(runs, 3);
    EXPECT_FALSE(debouncer.isPending());

    auto owned = std::make_unique<Debouncer>(clock, 100ms);
    // The action destroys the debouncer that is running it, so Debouncer must not touch its own
    // members once the action has run.
    owned->call([&owned] { owned.reset(); });
    clock.advance(100ms);
    EXPECT_EQ(owned, nullptr);
}
