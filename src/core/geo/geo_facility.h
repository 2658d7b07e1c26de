#pragma once

#include "core/geo/geo_position.h"
#include "core/state/provider.h"

#include <qcoro/qcorotask.h>

#include <chrono>
#include <optional>

namespace oravela {

enum class GeoPermission { denied, deniedForever, whileInUse, always };
enum class GeoAccuracy { low, medium, high };

// The device's position facility: its permission and its position reads. currentPosition throws when no
// position arrives within the time limit or the facility fails.
class GeoFacility
{
public:
    virtual ~GeoFacility() = default;

    virtual GeoPermission checkPermission() = 0;
    // Asks the user; answers what they chose.
    virtual QCoro::Task<GeoPermission> requestPermission() = 0;
    virtual QCoro::Task<GeoPosition> currentPosition(GeoAccuracy accuracy, std::chrono::milliseconds timeLimit) = 0;
    virtual std::optional<GeoPosition> lastKnownPosition() = 0;
};

// The system's positioning; tests override it with a fake.
extern const Provider<GeoFacility> geoFacilityProvider;

} // namespace oravela
