#pragma once

#include <QString>

namespace oravela {

// Pages reachable without a session.
bool isPublicRoute(const QString& path);
// Public pages that also stay open to a signed-in user.
bool isSessionAgnosticPublicRoute(const QString& path);
// The OAuth callback pages, which the login rules leave alone.
bool isOAuthCallbackRoute(const QString& path);

} // namespace oravela
