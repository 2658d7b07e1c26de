#pragma once

#include "core/state/provider.h"

#include <QObject>

#include <chrono>
#include <functional>

namespace oravela {

// The timers of the notice stack (display time, removal after the exit animation). Tests replace it with
// a clock they advance by hand, so no test waits for real seconds.
class AppNoticeClock
{
public:
    virtual ~AppNoticeClock() = default;

    // Runs `callback` once after `delay` on the UI loop, unless `owner` has been destroyed by then.
    virtual void singleShot(std::chrono::milliseconds delay, QObject* owner, std::function<void()> callback);
};

extern const Provider<AppNoticeClock> appNoticeClockProvider;

} // namespace oravela
