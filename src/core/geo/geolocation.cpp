#include "core/geo/geolocation.h"

#include "core/geo/geo_facility.h"
#include "core/state/provider_scope.h"

namespace oravela {

namespace {

bool isGranted(GeoPermission permission)
{
    return permission == GeoPermission::whileInUse || permission == GeoPermission::always;
}

QCoro::Task<std::optional<GeoPosition>> readCurrent(
    GeoFacility* facility, bool allowCached, std::chrono::milliseconds timeLimit)
{
    GeoPermission permission = facility->checkPermission();
    if (permission == GeoPermission::denied)
        permission = co_await facility->requestPermission();
    if (!isGranted(permission))
        co_return std::nullopt;
    try {
        co_return co_await facility->currentPosition(GeoAccuracy::high, timeLimit);
    } catch (...) {
        // A precise read that failed or timed out falls back to a cheaper answer below.
    }
    if (allowCached) {
        if (auto last = facility->lastKnownPosition())
            co_return last;
    }
    co_return co_await facility->currentPosition(GeoAccuracy::medium, timeLimit);
}

QCoro::Task<std::optional<GeoPosition>> readGranted(GeoFacility* facility)
{
    if (!isGranted(facility->checkPermission()))
        co_return std::nullopt;
    co_return co_await facility->currentPosition(GeoAccuracy::low, std::chrono::seconds(10));
}

// Any failure of a read becomes none: the callers treat a position as optional.
QCoro::Task<std::optional<GeoPosition>> orNone(QCoro::Task<std::optional<GeoPosition>> task)
{
    try {
        co_return co_await std::move(task);
    } catch (...) {
        co_return std::nullopt;
    }
}

} // namespace

QCoro::Task<std::optional<GeoPosition>> getCurrentGeoPosition(bool allowCached, std::chrono::milliseconds timeLimit)
{
    return orNone(readCurrent(&readProvider(geoFacilityProvider), allowCached, timeLimit));
}

QCoro::Task<std::optional<GeoPosition>> getFreshGeoPosition() { return getCurrentGeoPosition(false); }

QCoro::Task<std::optional<GeoPosition>> getGrantedGeoPosition()
{
    return orNone(readGranted(&readProvider(geoFacilityProvider)));
}

} // namespace oravela
