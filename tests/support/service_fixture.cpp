#include "service_fixture.h"

#include "core/api/api_config.h"
#include "core/api/cached_secure_storage.h"
#include "core/diagnostics/crash_reporter.h"

namespace oravela::tests {

ServiceTest::ServiceTest()
    : m_service(std::make_unique<FakeService>())
    , m_scope(std::make_unique<ProviderScope>())
    , m_installed(std::make_unique<ProviderScope::Installed>(*m_scope))
{
}

ServiceTest::~ServiceTest()
{
    m_installed.reset();
    m_scope.reset();
    m_service.reset();
}

void ServiceTest::SetUp()
{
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
}

CachedSecureStorage& ServiceTest::storage() { return m_scope->read(secureStorageProvider); }

MemorySecureStore& ServiceTest::secureStore() { return static_cast<MemorySecureStore&>(storage().store()); }

} // namespace oravela::tests
