#pragma once

#include <QCoreApplication>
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
            value = co_await std::move(task);
        }
    } catch (...) {
        error = std::current_exception();
    }
    done = true;
}

} // namespace detail

// Runs the event loop until the task ends, then answers its value or rethrows its failure. Throws
// WaitTimeout when it takes longer than `timeout` (the task keeps its frame and ends later, unobserved).
template <typename T>
auto waitForTask(QCoro::Task<T> task, std::chrono::milliseconds timeout = std::chrono::seconds(10))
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
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    }
    if (*error)
        std::rethrow_exception(*error);
    if constexpr (!std::is_void_v<T>)
        return std::move(**value);
}

// Runs the event loop until `condition` holds; answers false on time-out.
template <typename Condition>
bool waitUntil(Condition condition, std::chrono::milliseconds timeout = std::chrono::seconds(5))
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeout.count())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    }
    return true;
}

} // namespace oravela::tests
