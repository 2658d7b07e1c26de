#include "service_fixture.h"

#include "core/api/api_config.h"
#include "core/api/cached_secure_storage.h"
#include "core/diagnostics/crash_reporter.h"
#include "core/geo/geo_facility.h"
#include "core/time/clinic_clock.h"

#include "fake_cameras.h"
#include "stand_in_audio_capture.h"

namespace oravela::tests {

namespace {

// No position for a test that does not ask for one: the system's positioning would outlive the test.
class NoGeoFacility final : public GeoFacility
{
public:
    GeoPermission checkPermission() override { return GeoPermission::denied; }
    QCoro::Task<GeoPermission> requestPermission() override { co_return GeoPermission::denied; }
    QCoro::Task<GeoPosition> currentPosition(GeoAccuracy, std::chrono::milliseconds) override
    {
        throw std::runtime_error("no positioning in tests");
        co_return GeoPosition {};
    }
    std::optional<GeoPosition> lastKnownPosition() override { return std::nullopt; }
};

} // namespace

// The machine's devices are replaced here rather than in SetUp, so that a fixture's own stand-in, given before
// or after ServiceTest::SetUp, is the one its test gets.
ServiceTest::ServiceTest()
    : m_service(std::make_unique<FakeService>())
    , m_scope(std::make_unique<ProviderScope>())
    , m_installed(std::make_unique<ProviderScope::Installed>(*m_scope))
{
    m_scope->overrideWith(geoFacilityProvider,
        [](ProviderScope&) { return std::unique_ptr<GeoFacility>(std::make_unique<NoGeoFacility>()); });
    // No test reaches this computer's cameras: without a FakeCameraDevices of its own, a test has none.
    m_scope->overrideWith(cameraDevicesProvider,
        [](ProviderScope&) { return std::unique_ptr<CameraDevices>(std::make_unique<FakeCameraDevices>()); });
    // Nor its microphones: the system's sound server outlives the test (and leaks in it).
    m_scope->overrideWith(audioCaptureFactoryProvider, [this](ProviderScope&) {
        return std::unique_ptr<AudioCaptureFactory>(std::make_unique<StandInAudioCaptureFactory>(m_noMicrophone));
    });
}

ServiceTest::~ServiceTest()
{
    m_installed.reset();
    m_scope.reset();
    m_service.reset();
}

void ServiceTest::closeScope()
{
    m_installed.reset();
    m_scope.reset();
}

void ServiceTest::SetUp()
{
    m_wallClock.setNow(startInstant());
    ASSERT_TRUE(m_service->start());
    const QUrl origin = m_service->origin();
    const double scale = timeoutScale();
    m_scope->overrideWith(secureStorageProvider, [](ProviderScope& scope) {
        return std::make_unique<CachedSecureStorage>(
            std::make_unique<MemorySecureStore>(), &scope.read(crashReporterProvider));
    });
    m_scope->overrideWith(apiConfigProvider, [origin, scale](ProviderScope&) {
        return std::make_unique<ApiConfig>(ApiConfig { origin, scale });
    });
    m_scope->overrideWith(clinicClockProvider, [this](ProviderScope&) {
        auto clock = std::make_unique<ClinicClock>();
        clock->setInstantSource([this] { return m_wallClock.now(); });
        return clock;
    });
}

CachedSecureStorage& ServiceTest::storage() { return m_scope->read(secureStorageProvider); }

MemorySecureStore& ServiceTest::secureStore() { return static_cast<MemorySecureStore&>(storage().store()); }

} // namespace oravela::tests
