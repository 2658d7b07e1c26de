#pragma once

#include "core/geo/geo_facility.h"

#include <QObject>

#include <memory>

class QGeoPositionInfoSource;

namespace oravela {

// Position through the system's positioning plug-ins. A desktop has no location permission of its own:
// with a position source the position may be read, without one (no plug-in or no service running) the
// facility answers "denied forever", so nothing is asked and every read gives none.
class QtGeoFacility : public GeoFacility
{
public:
    QtGeoFacility();
    ~QtGeoFacility() override;

    GeoPermission checkPermission() override;
    QCoro::Task<GeoPermission> requestPermission() override;
    QCoro::Task<GeoPosition> currentPosition(GeoAccuracy accuracy, std::chrono::milliseconds timeLimit) override;
    std::optional<GeoPosition> lastKnownPosition() override;

private:
    std::unique_ptr<QObject> m_owner;
    QGeoPositionInfoSource* m_source = nullptr;
};

} // namespace oravela
