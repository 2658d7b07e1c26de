/*
 * Remembers the last client id given and defines the provider that builds the service.
 */
#include "core/auth/google_sign_in_service.h"

#include <memory>

namespace oravela {

const Provider<GoogleSignInService> googleSignInServiceProvider { "googleSignInServiceProvider",
    [](ProviderScope&) { return std::make_unique<GoogleSignInService>(); } };

void GoogleSignInService::ensureInitialized(const QString& clientId)
{
    if (m_initialized && clientId == m_clientId)
        return;
    m_clientId = clientId;
    m_initialized = true;
}

bool GoogleSignInService::isInitializedFor(const QString& clientId) const
{
    // Without the flag, a fresh service would claim to be initialized for an empty id.
    return m_initialized && clientId == m_clientId;
}

} // namespace oravela
