#pragma once

#include "core/geo/geo_position.h"

#include <qcoro/qcorotask.h>

#include <chrono>
#include <optional>

namespace oravela {

// The position of the device through the geoFacilityProvider of the current scope. None of them throws:
// a refused permission, a missing facility or a failed read all give none.

// Asks for the permission once when it is denied. A failed precise read falls back to the last known
// position when a cached one is allowed, else to a second read with medium accuracy.
QCoro::Task<std::optional<GeoPosition>> getCurrentGeoPosition(
    bool allowCached = true, std::chrono::milliseconds timeLimit = std::chrono::seconds(15));
// A position read now, never a cached one.
QCoro::Task<std::optional<GeoPosition>> getFreshGeoPosition();
// A coarse position only when the permission was already given; never asks the user.
QCoro::Task<std::optional<GeoPosition>> getGrantedGeoPosition();

} // namespace oravela
