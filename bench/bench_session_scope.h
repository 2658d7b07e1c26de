/*
 * Overrides two providers with factories, one giving the service's address and one an in-memory
 * store already holding a session, so a bench can build its page without logging in first.
 */
#pragma once

#include "core/api/api_config.h"
#include "core/api/cached_secure_storage.h"
#include "core/state/provider_scope.h"

#include <QUrl>

#include <memory>

namespace oravela {

// Points a benchmark's scope at a loopback service, with a stored session (token, clinic 1, unit 10).
inline void pointBenchScopeAt(ProviderScope& scope, const QUrl& origin)
{
    // Captured by value: the factory outlives this call, and the caller may pass a temporary.
    scope.overrideWith(apiConfigProvider, [origin](ProviderScope&) {
        return std::make_unique<ApiConfig>(ApiConfig { origin, 1.0 });
    });
    scope.overrideWith(secureStorageProvider, [](ProviderScope&) {
        auto store = std::make_unique<MemorySecureStore>();
        store->values.insert(SecureKeys::authToken, QStringLiteral("bench-token"));
        store->values.insert(SecureKeys::tenantId, QStringLiteral("1"));
        store->values.insert(SecureKeys::unitId, QStringLiteral("10"));
        return std::make_unique<CachedSecureStorage>(std::move(store));
    });
}

} // namespace oravela
