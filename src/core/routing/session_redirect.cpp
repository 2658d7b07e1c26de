/*
 * Decides from the session alone whether an address must give way to another, before any route's
 * own redirect is asked. topLevelRedirect picks the signed-out or signed-in rules, and the first
 * rule that applies wins. A target is checked again in the resolver's next round, so the rules
 * must not send two addresses to each other.
 */
#include "core/routing/session_redirect.h"

#include "core/auth/auth_routing.h"
#include "core/routing/public_routes.h"
#include "core/routing/session_landing.h"

namespace oravela {

namespace {

const QString loginPath = QStringLiteral("/login");
const QString legalPath = QStringLiteral("/aceitar-termos");
const QString onboardingPath = QStringLiteral("/onboarding");
const QString dashboardPath = QStringLiteral("/dashboard");

std::optional<QString> signedOutRedirect(const RouteLocation& location)
{
    const QString& path = location.path();
    if (isPublicRoute(path) || path == onboardingPath || path == legalPath)
        return std::nullopt;
    // The default entry addresses need no return address. Others carry theirs in `from`, which
    // signedInRedirect reads back on the login page.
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

    // Legal acceptance comes before every other rule, onboarding included.
    if (legalPending && path != legalPath)
        return legalPath;
    if (!legalPending && path == legalPath)
        return sessionLandingPath(user);
    if (loginOnlyPage) {
        if (path == loginPath)
            return afterLoginPath(user, location.queryValue(QStringLiteral("from")));
        return sessionLandingPath(user);
    }
    // Without the legalPending test, a user with both steps pending would go from the legal page
    // to onboarding and back, ending on the error page.
    if (!legalPending && onboardingPending && path != onboardingPath)
        return onboardingPath;
    if (!onboardingPending && path == onboardingPath)
        return dashboardPath;
    if (path == u"/")
        return sessionLandingPath(user);
    return std::nullopt;
}

} // namespace

std::optional<QString> topLevelRedirect(const RouterSession& session, const RouteLocation& location)
{
    // The user is not settled yet; going on could send a session still being restored to the login
    // page.
    if (session.restoring)
        return std::nullopt;
    if (!session.user)
        return signedOutRedirect(location);
    return signedInRedirect(*session.user, location);
}

} // namespace oravela
