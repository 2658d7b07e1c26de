#pragma once

#include "core/state/provider.h"

#include <QString>

namespace oravela {

// The platform's Google sign-in facility. This desktop platform offers no in-window sign-in (the pages
// use the browser login instead), so initialising only remembers the client id it was given.
class GoogleSignInService
{
public:
    void ensureInitialized(const QString& clientId);
    bool isInitializedFor(const QString& clientId) const;
    static constexpr bool supportsInteractiveSignIn() { return false; }

private:
    QString m_clientId;
    bool m_initialized = false;
};

extern const Provider<GoogleSignInService> googleSignInServiceProvider;

} // namespace oravela
