#pragma once

#include "core/state/signal_wait.h"

#include <QObject>
#include <qcoro/qcorotask.h>

#include <exception>
#include <memory>
#include <optional>
#include <utility>

namespace oravela {

// Tells the waiters of a SharedResult that it ended.
class SharedResultSignal : public QObject
{
    Q_OBJECT

Q_SIGNALS:
    void done();
};

// The pending result of one task that any number of coroutines may wait for (a task itself can be
// awaited once only). The task starts at construction.
template <typename T> class SharedResult
{
public:
    explicit SharedResult(QCoro::Task<T> task)
        : m_state(std::make_shared<State>())
    {
        run(std::move(task), m_state);
    }

    bool isDone() const { return m_state->done; }
    // The task's value, or its failure rethrown.
    QCoro::Task<T> wait() const { return waitFor(m_state); }

private:
    struct State
    {
        SharedResultSignal signal;
        std::optional<T> value;
        std::exception_ptr error;
        bool done = false;
    };

    // The returned task is dropped on purpose: the frame lives until the task ends.
    static QCoro::Task<> run(QCoro::Task<T> task, std::shared_ptr<State> state)
    {
        try {
            state->value.emplace(co_await std::move(task));
        } catch (...) {
            state->error = std::current_exception();
        }
        state->done = true;
        Q_EMIT state->signal.done();
    }

    static QCoro::Task<T> waitFor(std::shared_ptr<State> state)
    {
        if (!state->done) {
            SignalWait done(&state->signal, &SharedResultSignal::done);
            co_await done;
        }
        if (state->error)
            std::rethrow_exception(state->error);
        // A const value is copied: QCoro moves from a non-const lvalue given to co_return.
        co_return std::as_const(*state->value);
    }

    std::shared_ptr<State> m_state;
};

} // namespace oravela
