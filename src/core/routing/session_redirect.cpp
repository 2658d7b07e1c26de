#include "core/routing/session_redirect.h"

#include "core/auth/auth_routing.h"
#include "core/navigation/nav_catalogue.h"
#include "core/routing/public_routes.h"

namespace oravela {

namespace {

const QString loginPath = QStringLiteral("/login");
const QString legalPath = QStringLiteral("/aceitar-termos");
const QString onboardingPath = QStringLiteral("/onboarding");
const QString dashboardPath = QStringLiteral("/dashboard");

QList<AuthRouting::NavEntry> navEntries()
{
    QList<AuthRouting::NavEntry> entries;
    for (const AppNavItem& item : buildPrimaryNav())
        entries.append({ item.path, item.moduleKey });
    return entries;
}

std::optional<QString> signedOutRedirect(const RouteLocation& location)
{
    const QString& path = location.path();
    if (isPublicRoute(path) || path == onboardingPath || path == legalPath)
        return std::nullopt;
    if (location.text() == u"/" || location.text() == dashboardPath)
        return loginPath;
    return loginPath + QStringLiteral("?from=") + encodeQueryComponent(location.text());
}

std::optional<QString> signedInRedirect(const QJsonObject& user, const RouteLocation& location)
{
    const QString& path = location.path();
    const bool legalPending = AuthRouting::needsLegalAcceptance(user);
    const bool onboardingPending = AuthRouting::needsOnboarding(user);
    const bool loginOnlyPage
        = isPublicRoute(path) && !isOAuthCallbackRoute(path) && !isSessionAgnosticPublicRoute(path);

    if (legalPending && path != legalPath)
        return legalPath;
    if (!legalPending && path == legalPath)
        return sessionPostAuthLocation(user);
    if (loginOnlyPage) {
        if (path == loginPath)
            return sessionAfterLogin(user, location.queryValue(QStringLiteral("from")));
        return sessionPostAuthLocation(user);
    }
    if (!legalPending && onboardingPending && path != onboardingPath)
        return onboardingPath;
    if (!onboardingPending && path == onboardingPath)
        return dashboardPath;
    if (path == u"/")
        return sessionPostAuthLocation(user);
    return std::nullopt;
}

} // namespace

QString sessionHome(const std::optional<QJsonObject>& user) { return AuthRouting::homeFor(user, navEntries()); }

QString sessionPostAuthLocation(const std::optional<QJsonObject>& user)
{
    if (AuthRouting::needsLegalAcceptance(user))
        return legalPath;
    if (AuthRouting::needsOnboarding(user))
        return onboardingPath;
    return sessionHome(user);
}

QString sessionAfterLogin(const std::optional<QJsonObject>& user, const std::optional<QString>& from)
{
    const QString target = sessionPostAuthLocation(user);
    if (!from || target != sessionHome(user))
        return target;
    if (from->startsWith(u'/') && !from->startsWith(u"//") && !from->startsWith(loginPath))
        return *from;
    return target;
}

std::optional<QString> topLevelRedirect(const RouterSession& session, const RouteLocation& location)
{
    if (session.restoring)
        return std::nullopt;
    if (!session.user)
        return signedOutRedirect(location);
    return signedInRedirect(*session.user, location);
}

} // namespace oravela
