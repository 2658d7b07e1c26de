#pragma once

#include "features/time_clock/models/time_clock_coordinates.h"

#include <QPointF>
#include <QSizeF>

#include <optional>

namespace oravela {

// Web Mercator as slippy-map tiles draw it: the world is 256 × 2^zoom pixels wide, x to the east from
// longitude −180, y to the south from latitude ≈85.05.

inline constexpr int mapTileSize = 256;
inline constexpr int mapMinZoom = 2;
inline constexpr int mapMaxZoom = 19;

QPointF mapWorldPixel(const TimeClockPoint& point, double zoom);
TimeClockPoint mapPointOfWorldPixel(const QPointF& pixel, double zoom);
// Ground metres one pixel covers at the point's latitude.
double mapMetresPerPixel(double latitude, double zoom);

// The point `metres` away from `origin` in the direction `bearingDegrees` (0 north, 90 east) on the WGS 84
// ellipsoid (Vincenty's direct formula).
TimeClockPoint mapDestination(const TimeClockPoint& origin, double bearingDegrees, double metres);

struct MapCamera
{
    TimeClockPoint centre;
    int zoom = mapMinZoom;
    bool operator==(const MapCamera&) const = default;
};

// The camera that shows the circle of `metres` around `point` inside `viewport` with `margin` pixels free
// on every side: the box of its northern, southern, eastern and western points, at the largest whole zoom
// up to 18 that fits.
MapCamera mapRadiusFit(const TimeClockPoint& point, double metres, const QSizeF& viewport, double margin = 48);

} // namespace oravela
