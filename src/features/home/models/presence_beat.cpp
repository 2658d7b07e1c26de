/*
 * Times presence beats and coarsens their data without keeping any state: in the background
 * 239,999 ms since the last beat is too soon and 240,000 is due; -23.5678 degrees becomes -23.57.
 */
#include "features/home/models/presence_beat.h"

#include <cmath>

namespace oravela {

bool presenceBeatDue(
    bool inBackground, std::optional<std::chrono::milliseconds> lastBeat, std::chrono::milliseconds now)
{
    return !inBackground || !lastBeat || now - *lastBeat >= presenceBackgroundSpacing;
}

QString presenceFormFactor(const QSize& window)
{
    return std::min(window.width(), window.height()) >= 600 ? QStringLiteral("tablet") : QStringLiteral("phone");
}

double presenceCoordinate(double degrees) { return std::round(degrees * 100.0) / 100.0; }

} // namespace oravela
