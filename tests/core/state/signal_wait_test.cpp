// One emission awaited: the first of several, never another after it; none when the sender is destroyed first;
// one that came before the co_await; the waiter resumed from the event loop rather than inside the emission.

#include "core/state/signal_wait.h"

#include "wait_for.h"

#include <QDialog>

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;

namespace {

QCoro::Task<std::optional<int>> firstFinish(QDialog* dialog, int* resumes)
{
    SignalWait finished(dialog, &QDialog::finished);
    const std::optional<std::tuple<int>> result = co_await finished;
    ++*resumes;
    if (!result)
        co_return std::nullopt;
    co_return std::get<0>(*result);
}

QCoro::Task<std::optional<int>> finishBeforeTheAwait(QDialog* dialog)
{
    SignalWait finished(dialog, &QDialog::finished);
    Q_EMIT dialog->finished(7);
    const std::optional<std::tuple<int>> result = co_await finished;
    if (!result)
        co_return std::nullopt;
    co_return std::get<0>(*result);
}

} // namespace

TEST(SignalWait, TakesTheFirstEmissionOnceFromTheEventLoop)
{
    QDialog dialog;
    int resumes = 0;
    QCoro::Task<std::optional<int>> waiting = firstFinish(&dialog, &resumes);
    Q_EMIT dialog.finished(1);
    Q_EMIT dialog.finished(2);
    EXPECT_EQ(resumes, 0) << "not inside the emission";
    EXPECT_EQ(waitForTask(std::move(waiting)), 1);
    Q_EMIT dialog.finished(3);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(resumes, 1);
}

TEST(SignalWait, EndsWithNothingWhenTheSenderIsDestroyedFirst)
{
    auto* dialog = new QDialog;
    int resumes = 0;
    QCoro::Task<std::optional<int>> waiting = firstFinish(dialog, &resumes);
    delete dialog;
    EXPECT_EQ(waitForTask(std::move(waiting)), std::nullopt);
    EXPECT_EQ(resumes, 1);
    // A sender already gone does not suspend at all.
    EXPECT_EQ(waitForTask(firstFinish(nullptr, &resumes)), std::nullopt);
}

TEST(SignalWait, AnEmissionBeforeTheAwaitCounts)
{
    QDialog dialog;
    EXPECT_EQ(waitForTask(finishBeforeTheAwait(&dialog)), 7);
}
