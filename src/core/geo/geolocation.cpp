#include "core/geo/geolocation.h"

#include "core/geo/geo_facility.h"
#include "core/state/provider_scope.h"
#include "core/time/time_limit.h"

namespace oravela {

namespace {

bool isGranted(GeoPermission permission)
{
    return permission == GeoPermission::whileInUse || permission == GeoPermission::always;
}

// A facility that never answers (a positioning service that does not run, a plug-in that never reports) is
// given up at the time limit all the same: the position is then none.
QCoro::Task<std::optional<GeoPosition>> readPosition(
    GeoFacility* facility, GeoAccuracy accuracy, std::chrono::milliseconds timeLimit)
{
    QCoro::Task<GeoPosition> reading = facility->currentPosition(accuracy, timeLimit);
    QCoro::Task<std::optional<GeoPosition>> limited
        = withinTimeLimit(std::move(reading), readProvider(appClockProvider), timeLimit);
    co_return co_await std::move(limited);
}

QCoro::Task<std::optional<GeoPosition>> readCurrent(
    GeoFacility* facility, bool allowCached, std::chrono::milliseconds timeLimit)
{
    GeoPermission permission = facility->checkPermission();
    if (permission == GeoPermission::denied) {
        QCoro::Task<GeoPermission> asking = facility->requestPermission();
        const GeoPermission answered = co_await std::move(asking);
        permission = answered;
    }
    if (!isGranted(permission))
        co_return std::nullopt;
    try {
        QCoro::Task<std::optional<GeoPosition>> precise = readPosition(facility, GeoAccuracy::high, timeLimit);
        const std::optional<GeoPosition> found = co_await std::move(precise);
        if (found)
            co_return found;
    } catch (...) {
        // A precise read that failed falls back to a cheaper answer below, as one that timed out does.
    }
    if (allowCached) {
        if (auto last = facility->lastKnownPosition())
            co_return last;
    }
    QCoro::Task<std::optional<GeoPosition>> coarse = readPosition(facility, GeoAccuracy::medium, timeLimit);
    co_return co_await std::move(coarse);
}

QCoro::Task<std::optional<GeoPosition>> readGranted(GeoFacility* facility)
{
    if (!isGranted(facility->checkPermission()))
        co_return std::nullopt;
    QCoro::Task<std::optional<GeoPosition>> coarse = readPosition(facility, GeoAccuracy::low, std::chrono::seconds(10));
    co_return co_await std::move(coarse);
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
