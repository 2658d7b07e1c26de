#pragma once

#include <chrono>
#include <cstdio>

namespace oravela {

// For the start-up measurement: prints when the first frame is up, on the monotonic clock that
// bench/startup/measure_startup.py reads too. Header-only, so the bare baseline window shares it.
inline void printFirstFrameMoment()
{
    const auto sinceBoot = std::chrono::steady_clock::now().time_since_epoch();
    std::printf("first-frame-ns %lld\n", static_cast<long long>(std::chrono::nanoseconds(sinceBoot).count()));
    std::fflush(stdout);
}

} // namespace oravela
