/*
 * Converts between degrees and Web Mercator world pixels, and finds the camera that frames a
 * circle on the ground. mapRadiusFit drives the rest: mapDestination gives the circle's four
 * extreme points, mapWorldPixel measures their box at falling zooms, and mapPointOfWorldPixel
 * turns the box's middle back into degrees. Angles cross the interface in degrees and become
 * radians inside. The functions keep no state.
 */
#include "features/time_clock/models/map_projection.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace oravela {

namespace {

// At this latitude the Mercator world becomes a square; nearer the poles y would run off to
// infinity.
constexpr double mercatorLatitudeLimit = 85.05112878;
constexpr double wgs84A = 6378137.0;
constexpr double wgs84F = 1 / 298.257223563;
constexpr int radiusFitMaxZoom = 18;

double radians(double degrees) { return degrees * std::numbers::pi / 180.0; }
double degrees(double radians) { return radians * 180.0 / std::numbers::pi; }
double worldSize(double zoom) { return mapTileSize * std::pow(2.0, zoom); }

} // namespace

// At zoom 1 the world is 512 pixels wide, so latitude 0, longitude 0 lands on (256, 256). Latitude
// is clamped to the Mercator limit, longitude is not.
QPointF mapWorldPixel(const TimeClockPoint& point, double zoom)
{
    const double size = worldSize(zoom);
    const double latitude = radians(std::clamp(point.latitude, -mercatorLatitudeLimit, mercatorLatitudeLimit));
    const double x = (point.longitude + 180.0) / 360.0 * size;
    const double y = (1.0 - std::log(std::tan(latitude) + 1.0 / std::cos(latitude)) / std::numbers::pi) / 2.0 * size;
    return { x, y };
}

// The inverse of mapWorldPixel. A pixel beyond the left or right edge wraps into −180 to 180:
// longitude 190 comes back as −170.
TimeClockPoint mapPointOfWorldPixel(const QPointF& pixel, double zoom)
{
    const double size = worldSize(zoom);
    const double longitude = pixel.x() / size * 360.0 - 180.0;
    const double n = std::numbers::pi * (1.0 - 2.0 * pixel.y() / size);
    const double latitude = degrees(std::atan(std::sinh(n)));
    return { std::clamp(latitude, -90.0, 90.0), std::remainder(longitude, 360.0) };
}

// The world's width in pixels stands for the equator's length, and a parallel shrinks with the
// cosine of its latitude: about 156543 m per pixel at the equator at zoom 0, half that at latitude
// 60.
double mapMetresPerPixel(double latitude, double zoom)
{
    return 2 * std::numbers::pi * wgs84A * std::cos(radians(latitude)) / worldSize(zoom);
}

TimeClockPoint mapDestination(const TimeClockPoint& origin, double bearingDegrees, double metres)
{
    const double b = wgs84A * (1 - wgs84F);
    const double alpha1 = radians(bearingDegrees);
    const double sinAlpha1 = std::sin(alpha1);
    const double cosAlpha1 = std::cos(alpha1);
    const double tanU1 = (1 - wgs84F) * std::tan(radians(origin.latitude));
    const double cosU1 = 1 / std::sqrt(1 + tanU1 * tanU1);
    const double sinU1 = tanU1 * cosU1;
    // atan2 keeps the quadrant when the bearing points south and cosAlpha1 is negative.
    const double sigma1 = std::atan2(tanU1, cosAlpha1);
    const double sinAlpha = cosU1 * sinAlpha1;
    const double cosSqAlpha = 1 - sinAlpha * sinAlpha;
    const double uSq = cosSqAlpha * (wgs84A * wgs84A - b * b) / (b * b);
    const double bigA = 1 + uSq / 16384 * (4096 + uSq * (-768 + uSq * (320 - 175 * uSq)));
    const double bigB = uSq / 1024 * (256 + uSq * (-128 + uSq * (74 - 47 * uSq)));
    // First guess of the angular distance, without the correction term that the loop refines.
    double sigma = metres / (b * bigA);
    double cos2SigmaM = 0;
    double sinSigma = 0;
    double cosSigma = 1;
    // Each pass feeds sigma into its own correction until it moves by less than 1e-12 radians, a
    // few micrometres on the ground. The cap of 100 passes guarantees an end.
    for (int iteration = 0; iteration < 100; ++iteration) {
        cos2SigmaM = std::cos(2 * sigma1 + sigma);
        sinSigma = std::sin(sigma);
        cosSigma = std::cos(sigma);
        const double deltaSigma = bigB * sinSigma
            * (cos2SigmaM
                + bigB / 4
                    * (cosSigma * (-1 + 2 * cos2SigmaM * cos2SigmaM)
                        - bigB / 6 * cos2SigmaM * (-3 + 4 * sinSigma * sinSigma) * (-3 + 4 * cos2SigmaM * cos2SigmaM)));
        const double next = metres / (b * bigA) + deltaSigma;
        const bool settled = std::fabs(next - sigma) < 1e-12;
        sigma = next;
        if (settled)
            break;
    }
    // The loop's sines and cosines belong to the sigma before its last update, so they are taken
    // again.
    sinSigma = std::sin(sigma);
    cosSigma = std::cos(sigma);
    cos2SigmaM = std::cos(2 * sigma1 + sigma);
    const double x = sinU1 * sinSigma - cosU1 * cosSigma * cosAlpha1;
    const double latitude = std::atan2(
        sinU1 * cosSigma + cosU1 * sinSigma * cosAlpha1, (1 - wgs84F) * std::sqrt(sinAlpha * sinAlpha + x * x));
    const double lambda = std::atan2(sinSigma * sinAlpha1, cosU1 * cosSigma - sinU1 * sinSigma * cosAlpha1);
    const double c = wgs84F / 16 * cosSqAlpha * (4 + wgs84F * (4 - 3 * cosSqAlpha));
    // Lambda is a longitude difference on the auxiliary sphere; this term corrects it to the
    // ellipsoid.
    const double l = lambda
        - (1 - c) * wgs84F * sinAlpha
            * (sigma + c * sinSigma * (cos2SigmaM + c * cosSigma * (-1 + 2 * cos2SigmaM * cos2SigmaM)));
    return { degrees(latitude), std::remainder(origin.longitude + degrees(l), 360.0) };
}

MapCamera mapRadiusFit(const TimeClockPoint& point, double metres, const QSizeF& viewport, double margin)
{
    const TimeClockPoint north = mapDestination(point, 0, metres);
    const TimeClockPoint south = mapDestination(point, 180, metres);
    const TimeClockPoint east = mapDestination(point, 90, metres);
    const TimeClockPoint west = mapDestination(point, 270, metres);
    const double top = std::max({ north.latitude, south.latitude, east.latitude, west.latitude });
    const double bottom = std::min({ north.latitude, south.latitude, east.latitude, west.latitude });
    const double right = std::max({ north.longitude, south.longitude, east.longitude, west.longitude });
    const double left = std::min({ north.longitude, south.longitude, east.longitude, west.longitude });
    // A viewport smaller than its two margins still leaves one pixel, so the limits stay positive.
    const double freeWidth = std::max(1.0, viewport.width() - 2 * margin);
    const double freeHeight = std::max(1.0, viewport.height() - 2 * margin);
    int zoom = radiusFitMaxZoom;
    // On the equator a 100 m radius makes a box about 335 pixels wide at zoom 18 and 168 at zoom
    // 17, so 304 free pixels give zoom 17. The loop ends at mapMinZoom without testing it: that
    // zoom is used even if the box does not fit.
    for (; zoom > mapMinZoom; --zoom) {
        const QPointF topLeft = mapWorldPixel({ top, left }, zoom);
        const QPointF bottomRight = mapWorldPixel({ bottom, right }, zoom);
        if (bottomRight.x() - topLeft.x() <= freeWidth && bottomRight.y() - topLeft.y() <= freeHeight)
            break;
    }
    const QPointF topLeft = mapWorldPixel({ top, left }, zoom);
    const QPointF bottomRight = mapWorldPixel({ bottom, right }, zoom);
    // The middle is taken in pixels because Mercator stretches towards the poles: the box's middle
    // on screen is not its middle latitude.
    return { mapPointOfWorldPixel((topLeft + bottomRight) / 2, zoom), zoom };
}

} // namespace oravela
