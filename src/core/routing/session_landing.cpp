/*
 * Answers where a session should go by handing the user and the primary navigation, reduced to
 * path and module key, to the AuthRouting rules.
 */
#include "core/routing/session_landing.h"

#include "core/auth/auth_routing.h"
#include "core/navigation/nav_catalogue.h"

namespace oravela {

namespace {

// Built anew for each call and kept in navigation order, so the answers follow what
// buildPrimaryNav currently returns.
QList<AuthRouting::NavEntry> landingPrimaryNav()
{
    QList<AuthRouting::NavEntry> entries;
    for (const AppNavItem& item : buildPrimaryNav())
        entries.append({ item.path, item.moduleKey });
    return entries;
}

} // namespace

QString sessionLandingPath(const std::optional<QJsonObject>& user)
{
    return AuthRouting::postAuthLocation(user, landingPrimaryNav());
}

QString afterLoginPath(const std::optional<QJsonObject>& user, const std::optional<QString>& from)
{
    return AuthRouting::afterLogin(user, from, landingPrimaryNav());
}

QString sessionHomePath(const std::optional<QJsonObject>& user)
{
    return AuthRouting::homeFor(user, landingPrimaryNav());
}

} // namespace oravela
