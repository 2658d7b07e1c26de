/*
 * Checks when a draft saver sends, what it sends and when it counts as clean, with the test
 * controlling both time and replies. type() changes the text and reports the change, advancing the
 * manual clock lets the delayed save go out, and release() lets the pending reply return. `sent`
 * records the notes of each save in order, and `gates` holds one promise per save at the same
 * index.
 */
#include "core/state/provider_scope.h"
#include "core/time/app_clock.h"
#include "features/execution/services/execution_draft_saver.h"

#include "manual_clock.h"
#include "service_fixture.h"
#include "wait_for.h"

#include <QFuture>
#include <QPromise>
#include <qcoro/qcorofuture.h>

#include <memory>

using namespace std::chrono_literals;

namespace oravela::tests {
namespace {

// Each save waits until the test opens its gate, so the test decides when the service answers.
class ExecutionDraftSaverTest : public ServiceTest
{
protected:
    void SetUp() override
    {
        ServiceTest::SetUp();
        scope().overrideWithValue<AppClock>(appClockProvider, clock);
        // The second callback reads `typed` when the saver asks for the payload, so a save carries
        // the text of that moment, not that of the first change.
        saver = std::make_unique<ExecutionDraftSaver>(
            [this](QJsonObject payload) { return answerWhenReleased(std::move(payload)); },
            [this] {
                return QJsonObject { { "notes", typed } };
            },
            nullptr);
    }

    QCoro::Task<QJsonObject> answerWhenReleased(QJsonObject payload)
    {
        // Recorded before the wait, so `sent` shows a save that is still unanswered.
        sent.append(payload.value("notes").toString());
        auto gate = std::make_shared<QPromise<void>>();
        gate->start();
        gates.append(gate);
        co_await gate->future();
        ++answered;
        co_return QJsonObject { { "draft", QJsonObject { { "updated_at", "2026-12-16T14:30:00Z" } } } };
    }

    // Gates are opened in ascending order, because the wait counts answers: opening 1 before 0
    // gives one answer, and `answered > 1` would not hold.
    void release(int index)
    {
        gates.at(index)->finish();
        waitUntil([this, index] { return answered > index; });
    }

    void type(const QString& text)
    {
        typed = text;
        saver->changed();
    }

    ManualClock clock;
    std::unique_ptr<ExecutionDraftSaver> saver;
    QString typed;
    QStringList sent;
    QList<std::shared_ptr<QPromise<void>>> gates;
    int answered = 0;
};

TEST_F(ExecutionDraftSaverTest, AnOlderReplyNeverMarksANewerChangeSavedAndTheLatestGoesOutNext)
{
    type("a");
    type("ab");
    clock.advance(1200ms);
    ASSERT_EQ(sent, QStringList({ "ab" })) << "a burst is one save";
    EXPECT_TRUE(saver->status().saving);

    type("abc");
    clock.advance(1200ms);
    EXPECT_EQ(sent.size(), 1) << "one save at a time";
    release(0);
    EXPECT_TRUE(saver->isDirty()) << "the reply was for an older change";
    ASSERT_TRUE(waitUntil([this] { return sent.size() == 2; }));
    EXPECT_EQ(sent.back(), "abc");
    release(1);
    EXPECT_FALSE(saver->isDirty());
    EXPECT_FALSE(saver->status().saving);
    ASSERT_TRUE(saver->status().updatedAt.has_value());

    // The saver is clean here, so a flush must leave the count at 2.
    saver->flush();
    EXPECT_EQ(sent.size(), 2) << "nothing unsaved, nothing sent at close";
}

TEST_F(ExecutionDraftSaverTest, ClosingSendsTheChangeTypedWhileASaveWasOut)
{
    type("a");
    clock.advance(1200ms);
    type("ab");
    release(0);
    ASSERT_TRUE(saver->isDirty());
    // No clock advance before this: the flush itself sends "ab" without waiting for the delay.
    saver->flush();
    ASSERT_EQ(sent, QStringList({ "a", "ab" }));
    release(1);

    saver->stop();
    // A change, a long wait and a flush would each be a chance to send; after stop() none does.
    type("abc");
    clock.advance(5s);
    saver->flush();
    EXPECT_EQ(sent.size(), 2) << "after the execution nothing is saved";
}

} // namespace
} // namespace oravela::tests
