#pragma once

namespace oravela {

// A place on Earth in degrees.
struct GeoPosition
{
    double latitude = 0;
    double longitude = 0;

    bool operator==(const GeoPosition&) const = default;
};

} // namespace oravela
