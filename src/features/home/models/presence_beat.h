#pragma once

#include <QSize>
#include <QString>

#include <chrono>
#include <optional>

namespace oravela {

inline constexpr std::chrono::milliseconds presenceInterval { 45'000 };
inline constexpr std::chrono::milliseconds presenceBackgroundSpacing { 240'000 };
inline constexpr std::chrono::milliseconds presenceGeoSpacing { 600'000 };

// Whether a tick of the presence timer sends a beat: always on screen; in the background only when no
// beat went out yet or the last is 4 minutes old.
bool presenceBeatDue(
    bool inBackground, std::optional<std::chrono::milliseconds> lastBeat, std::chrono::milliseconds now);
// "tablet" when the window's shorter side is at least 600, else "phone".
QString presenceFormFactor(const QSize& window);
// To the nearest hundredth, halves away from zero: the service gets a coarse position only.
double presenceCoordinate(double degrees);

} // namespace oravela
