// A control that saves at once (a switch, a colour): one write in flight, the newest choice sent after it,
// and a failure that never undoes a later success.

#include "core/api/latest_value_writer.h"
#include "core/api/request_failure.h"
#include "core/api/write_action.h"
#include "core/state/provider_scope.h"

#include "wait_for.h"

#include <QJsonObject>
#include <QObject>
#include <QTimer>
#include <qcoro/qcorotimer.h>

#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace oravela;
using namespace oravela::tests;

namespace {

enum class WriterOutcome { stored, refused, lost };

// One write held until the test settles it.
struct HeldWrite
{
    int value = 0;
    std::optional<WriterOutcome> outcome;
};

QCoro::Task<void> waitForOutcome(std::shared_ptr<HeldWrite> write)
{
    while (!write->outcome) {
        QTimer tick;
        tick.start(1);
        co_await tick;
    }
    if (*write->outcome == WriterOutcome::refused)
        throw PlainFailure(QStringLiteral("Sem conexão"));
    if (*write->outcome == WriterOutcome::lost)
        throw UnconfirmedWrite(QStringLiteral("cut"));
}

// Steps of a script: choose a value, or settle the oldest unsettled write.
struct WriterStep
{
    enum Kind { choose, succeed, fail, lose } kind;
    int value = 0;
};

struct WriterCase
{
    const char* name;
    std::vector<WriterStep> steps;
    std::vector<int> sent;
    int shown;
    int accepted;
    int failures;
    int idles; // how often the writer said its last write ended
};

// A writer whose writes wait for the test to settle them; it records each write's key and the owner's reloads.
struct HeldWriter
{
    QObject owner;
    std::vector<std::shared_ptr<HeldWrite>> writes;
    QList<QByteArray> keys;
    int reloads = 0;
    LatestValueWriter<int> writer { &owner, 0,
        [this](int value) {
            keys.append(readProvider(writeActionSlotProvider)
                            .keyFor(ApiRequest::put(QStringLiteral("/v1/x")).withBody(QJsonObject { { "v", value } })));
            writes.push_back(std::make_shared<HeldWrite>(HeldWrite { value, std::nullopt }));
            return waitForOutcome(writes.back());
        },
        [](const int&) {}, [](std::exception_ptr) {} };

    HeldWriter()
    {
        writer.setReload([this] { ++reloads; });
    }

    void settle(WriterOutcome outcome)
    {
        writes.back()->outcome = outcome;
        ASSERT_TRUE(waitUntil([this] { return !writer.isWriting(); }));
    }
};

} // namespace

TEST(LatestValueWriter, OneWriteAtATimeAndTheNewestChoiceWins)
{
    using S = WriterStep;
    const WriterCase cases[] = {
        { "one choice saved", { { S::choose, 1 }, { S::succeed } }, { 1 }, 1, 1, 0, 1 },
        { "quick choices send the first and the last only",
            { { S::choose, 1 }, { S::choose, 2 }, { S::choose, 3 }, { S::succeed }, { S::succeed } }, { 1, 3 }, 3, 3, 0,
            1 },
        { "a failure puts back what the service holds", { { S::choose, 1 }, { S::fail } }, { 1 }, 0, 0, 1, 1 },
        { "a failure with a newer choice waiting sends that one instead",
            { { S::choose, 1 }, { S::choose, 2 }, { S::fail }, { S::succeed } }, { 1, 2 }, 2, 2, 0, 1 },
        { "a failure after a success goes back to that success",
            { { S::choose, 1 }, { S::succeed }, { S::choose, 2 }, { S::fail } }, { 1, 2 }, 1, 1, 1, 2 },
        { "choosing back the saved value while writing sends it again",
            { { S::choose, 1 }, { S::choose, 0 }, { S::succeed }, { S::succeed } }, { 1, 0 }, 0, 0, 0, 1 },
        // The write may be stored: the choice stays, never the value the service may no longer hold.
        { "a lost answer keeps the choice", { { S::choose, 1 }, { S::lose } }, { 1 }, 1, 0, 1, 1 },
        { "a lost answer with a newer choice waiting sends that one",
            { { S::choose, 1 }, { S::choose, 2 }, { S::lose }, { S::succeed } }, { 1, 2 }, 2, 2, 0, 1 },
    };
    ProviderScope scope;
    const ProviderScope::Installed installed(scope);
    for (const WriterCase& c : cases) {
        SCOPED_TRACE(c.name);
        QObject owner;
        std::vector<std::shared_ptr<HeldWrite>> writes;
        int failures = 0;
        int shown = -1;
        LatestValueWriter<int> writer(
            &owner, 0,
            [&writes](int value) {
                writes.push_back(std::make_shared<HeldWrite>(HeldWrite { value, std::nullopt }));
                return waitForOutcome(writes.back());
            },
            [&shown](const int& value) { shown = value; }, [&failures](std::exception_ptr) { ++failures; });
        int idles = 0;
        writer.setWhenIdle([&] {
            EXPECT_FALSE(writer.isWriting());
            ++idles;
        });
        std::size_t settled = 0;
        for (const WriterStep& step : c.steps) {
            if (step.kind == S::choose) {
                writer.choose(step.value);
                EXPECT_EQ(shown, step.value) << "shown at once";
                continue;
            }
            ASSERT_LT(settled, writes.size()) << "no write in flight";
            const std::size_t before = writes.size();
            writes[settled]->outcome = step.kind == S::succeed ? WriterOutcome::stored
                : step.kind == S::fail                         ? WriterOutcome::refused
                                                               : WriterOutcome::lost;
            ++settled;
            // The answer is taken once the writer sent what waits or went idle.
            ASSERT_TRUE(waitUntil([&] { return writes.size() > before || !writer.isWriting(); }));
        }
        std::vector<int> sent;
        for (const auto& write : writes)
            sent.push_back(write->value);
        EXPECT_EQ(sent, c.sent);
        EXPECT_EQ(writer.shown(), c.shown);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(writer.accepted(), c.accepted);
        EXPECT_EQ(failures, c.failures);
        EXPECT_EQ(idles, c.idles);
        EXPECT_FALSE(writer.isWriting());
    }
}

// The key a write is sent under follows the answers: kept after a lost one, so the retry of that value is the
// same write, and new after a definite one. The owner's reload runs after a lost answer only.
TEST(LatestValueWriter, ALostAnswerKeepsTheKeyAndAsksTheOwnerToReadAgain)
{
    ProviderScope scope;
    const ProviderScope::Installed installed(scope);
    HeldWriter held;
    held.writer.choose(1);
    held.settle(WriterOutcome::lost);
    EXPECT_EQ(held.reloads, 1);
    held.writer.choose(1);
    held.settle(WriterOutcome::refused);
    EXPECT_EQ(held.reloads, 1) << "a refusal is a definite answer";
    held.writer.choose(1);
    held.settle(WriterOutcome::stored);
    held.writer.choose(1);
    held.settle(WriterOutcome::stored);
    const QList<QByteArray>& keys = held.keys;
    ASSERT_EQ(keys.size(), 4);
    EXPECT_EQ(keys[1], keys[0]) << "the retry after a lost answer";
    EXPECT_NE(keys[2], keys[1]) << "after a refusal";
    EXPECT_NE(keys[3], keys[2]) << "after a success";
    EXPECT_EQ(held.reloads, 1);
}

// A read the owner began before a choice (or answered while one is written) may hold an older value: it is
// not current, and the owner's reload runs once the writes ended, only once after a lost answer.
TEST(LatestValueWriter, AReadOlderThanAChoiceIsReadAgainOnceTheWritesEnd)
{
    ProviderScope scope;
    const ProviderScope::Installed installed(scope);
    HeldWriter held;
    LatestValueWriter<int>& writer = held.writer;
    const quint64 before = writer.choiceCount();
    EXPECT_TRUE(writer.readIsCurrent(before));
    writer.choose(1);
    EXPECT_FALSE(writer.readIsCurrent(before)) << "begun before the choice";
    EXPECT_FALSE(writer.readIsCurrent(writer.choiceCount())) << "answered while the choice is written";
    writer.readAgainWhenIdle();
    EXPECT_EQ(held.reloads, 0) << "not while writing";
    held.settle(WriterOutcome::stored);
    EXPECT_EQ(held.reloads, 1);
    EXPECT_TRUE(writer.readIsCurrent(writer.choiceCount()));
    writer.readAgainWhenIdle();
    EXPECT_EQ(held.reloads, 2) << "at once when nothing is written";
    writer.choose(2);
    writer.readAgainWhenIdle();
    held.settle(WriterOutcome::lost);
    EXPECT_EQ(held.reloads, 3) << "a lost answer reads again once";
}
