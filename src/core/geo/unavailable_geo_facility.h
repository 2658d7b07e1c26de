#pragma once

#include "core/geo/geo_facility.h"

namespace oravela {

// A machine without a position source: nothing to ask, and every read fails.
class UnavailableGeoFacility final : public GeoFacility
{
public:
    GeoPermission checkPermission() override { return GeoPermission::deniedForever; }
    QCoro::Task<GeoPermission> requestPermission() override;
    QCoro::Task<GeoPosition> currentPosition(GeoAccuracy accuracy, std::chrono::milliseconds timeLimit) override;
    std::optional<GeoPosition> lastKnownPosition() override { return std::nullopt; }
};

} // namespace oravela
