#include "core/geo/geo_facility.h"

#include "core/desktop/on_demand_library.h"

#include <stdexcept>

namespace oravela {

namespace {

// Where the positioning library cannot be loaded: no position, and nothing to ask.
class UnavailableGeoFacility final : public GeoFacility
{
public:
    GeoPermission checkPermission() override { return GeoPermission::deniedForever; }
    QCoro::Task<GeoPermission> requestPermission() override { co_return GeoPermission::deniedForever; }
    QCoro::Task<GeoPosition> currentPosition(GeoAccuracy, std::chrono::milliseconds) override
    {
        throw std::runtime_error("no position source");
        co_return GeoPosition {};
    }
    std::optional<GeoPosition> lastKnownPosition() override { return std::nullopt; }
};

} // namespace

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
