/*
 * Refuses the permission and fails the position read without waiting for anything.
 */
#include "core/geo/unavailable_geo_facility.h"

#include <stdexcept>

namespace oravela {

QCoro::Task<GeoPermission> UnavailableGeoFacility::requestPermission() { co_return GeoPermission::deniedForever; }

QCoro::Task<GeoPosition> UnavailableGeoFacility::currentPosition(GeoAccuracy, std::chrono::milliseconds)
{
    throw std::runtime_error("no position source");
    // Unreachable, yet it makes this a coroutine, so the throw surfaces at co_await.
    co_return GeoPosition {};
}

} // namespace oravela
