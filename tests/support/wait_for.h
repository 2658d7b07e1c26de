#pragma once

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <exception>
#include <optional>
#include <stdexcept>
#include <type_traits>

namespace oravela::tests {

class WaitTimeout : public std::runtime_error
{
public:
    WaitTimeout()
        : std::runtime_error("waitFor: the task did not finish in time")
    {
    }
};

namespace detail {

template <typename T>
QCoro::Task<> capture(QCoro::Task<T> task, std::optional<std::conditional_t<std::is_void_v<T>, bool, T>>& value,
    std::exception_ptr& error, bool& done)
{
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
            value = true;
        } else {
            auto awaitedValue = co_await std::move(task);
            value = std::move(awaitedValue);
        }
    } catch (...) {
        error = std::current_exception();
    }
    done = true;
}

// Handles everything pending, and what that posts in turn (a widget added to a shown layout is shown by
// a queued call), for up to 20 ms; answers whether there was anything.
inline bool drainPendingEvents()
{
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    const QDeadlineTimer deadline(20);
    bool handled = false;
    while (dispatcher->processEvents(QEventLoop::AllEvents)) {
        handled = true;
        if (deadline.hasExpired())
            break;
    }
    return handled;
}

// With nothing pending, sleeps until something arrives or a short beat passes. The time-limited
// processEvents never sleeps: a wait built on it spins, taking a core from the network and service threads
// the test is waiting for.
inline void processEventsOrSleep()
{
    if (drainPendingEvents())
        return;
    QTimer beat;
    beat.setSingleShot(true);
    beat.start(20);
    QAbstractEventDispatcher::instance()->processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    drainPendingEvents();
}

} // namespace detail

// How long a wait for something that must happen may take by default: only a hang reaches it. On a machine
// busy with builds and other tests a step that takes a second alone took five and more, so the limit is
// far from what a passing test needs; a wait for something that must not happen gives its own short limit.
inline constexpr std::chrono::milliseconds hangLimit = std::chrono::seconds(30);

// Runs the event loop until the task ends, then answers its value or rethrows its failure. Throws
// WaitTimeout when it takes longer than `timeout` (the task keeps its frame and ends later, unobserved).
template <typename T> auto waitForTask(QCoro::Task<T> task, std::chrono::milliseconds timeout = hangLimit)
{
    using Value = std::conditional_t<std::is_void_v<T>, bool, T>;
    auto value = std::make_shared<std::optional<Value>>();
    auto error = std::make_shared<std::exception_ptr>();
    auto done = std::make_shared<bool>(false);
    // The capture coroutine writes through the shared state, which outlives a timed-out wait.
    [](QCoro::Task<T> inner, std::shared_ptr<std::optional<Value>> v, std::shared_ptr<std::exception_ptr> e,
        std::shared_ptr<bool> d) -> QCoro::Task<> {
        co_await detail::capture<T>(std::move(inner), *v, *e, *d);
    }(std::move(task), value, error, done);

    QElapsedTimer clock;
    clock.start();
    while (!*done) {
        if (clock.elapsed() > timeout.count())
            throw WaitTimeout();
        detail::processEventsOrSleep();
    }
    if (*error)
        std::rethrow_exception(*error);
    if constexpr (!std::is_void_v<T>)
        return std::move(**value);
}

// Runs the event loop until `condition` holds; answers false on time-out.
template <typename Condition> bool waitUntil(Condition condition, std::chrono::milliseconds timeout = hangLimit)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeout.count())
            return false;
        detail::processEventsOrSleep();
    }
    return true;
}

} // namespace oravela::tests
