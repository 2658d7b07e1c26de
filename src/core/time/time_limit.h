#pragma once

#include "core/state/notifier.h"
#include "core/state/signal_wait.h"
#include "core/time/app_clock.h"

#include <qcoro/qcorotask.h>

#include <chrono>
#include <exception>
#include <memory>
#include <optional>

namespace oravela {

namespace time_limit_detail {

// Who came first: the awaited answer or the time limit.
template <typename T> class Race : public Notifier
{
public:
    void settle()
    {
        settled = true;
        notifyChanged();
    }
    bool settled = false;
    std::optional<T> value;
    std::exception_ptr failure;
};

template <typename T> QCoro::Task<> runRaced(QCoro::Task<T> task, std::shared_ptr<Race<T>> race)
{
    try {
        T value = co_await std::move(task);
        if (race->settled)
            co_return;
        race->value = std::move(value);
    } catch (...) {
        if (race->settled)
            co_return;
        race->failure = std::current_exception();
    }
    race->settle();
}

} // namespace time_limit_detail

// Waits for something outside the program (a device, the system) at most `limit` on `clock`: its answer, or
// none once the limit passed first; the wait then goes on unobserved and what it answers later is dropped.
// A failure that comes first is thrown as it is.
template <typename T>
QCoro::Task<std::optional<T>> withinTimeLimit(QCoro::Task<T> task, AppClock& clock, std::chrono::milliseconds limit)
{
    auto race = std::make_shared<time_limit_detail::Race<T>>();
    time_limit_detail::runRaced(std::move(task), race);
    if (!race->settled) {
        const std::weak_ptr<time_limit_detail::Race<T>> watched = race;
        const std::unique_ptr<ClockTimer> timer = clock.start(limit, TimerRepeat::once, [watched] {
            if (const auto waiting = watched.lock(); waiting && !waiting->settled)
                waiting->settle();
        });
        SignalWait settled(race.get(), &Notifier::changed);
        co_await settled;
    }
    if (race->failure)
        std::rethrow_exception(race->failure);
    co_return race->value;
}

} // namespace oravela
