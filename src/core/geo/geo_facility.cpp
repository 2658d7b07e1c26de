#include "core/geo/geo_facility.h"

#include "core/desktop/on_demand_library.h"
#include "core/geo/unavailable_geo_facility.h"

namespace oravela {

// QtPositioning waits in data/positioning.so until a screen first asks for the position.
const Provider<GeoFacility> geoFacilityProvider { "geoFacilityProvider",
    [](ProviderScope&) {
        using Create = GeoFacility* (*)();
        const auto create
            = reinterpret_cast<Create>(onDemandEntry(QStringLiteral("positioning.so"), "oravelaCreateGeoFacility"));
        return create ? std::unique_ptr<GeoFacility>(create())
                      : std::unique_ptr<GeoFacility>(std::make_unique<UnavailableGeoFacility>());
    } };

} // namespace oravela
