/*
 * Follows an address through redirects until no rule moves it on, then answers the route and state
 * a page is built from. Each round parses the current address, matches it against the table and
 * asks nextRedirect; a new target starts another round with a fresh state, so parameters of the
 * previous address are not carried over. The result points into the table passed in, which must
 * outlive it.
 */
#include "core/routing/route_resolver.h"

#include "core/routing/route_table.h"

namespace oravela {

namespace {

// Addresses with equal keys count as one page: with the patient kind "/pacientes/7" gives
// "patient-7", while the default gives the bare pattern whatever the id.
QString pageKeyOf(const RouteDefinition& route, const RouteState& state)
{
    switch (route.pageKey) {
    case PageKeyKind::uri:
        return route.pattern + u'|' + state.uri();
    case PageKeyKind::patient:
        return QStringLiteral("patient-") + state.param(QStringLiteral("id"));
    case PageKeyKind::medicalRecord:
        return QStringLiteral("medical-record-") + state.param(QStringLiteral("id"));
    case PageKeyKind::token:
        return state.param(QStringLiteral("token"));
    case PageKeyKind::pattern:
        break;
    }
    return route.pattern;
}

// The next address for `state`, from the session rules or else from the matched route's redirects.
std::optional<QString> nextRedirect(const RouterSession& session, const RouteState& state, const RouteDefinition* route)
{
    if (auto target = topLevelRedirect(session, state.location))
        return target;
    if (!route)
        return std::nullopt;
    for (const RouteRedirect& redirect : route->redirects) {
        if (auto target = redirect(state))
            return target;
    }
    return std::nullopt;
}

} // namespace

RouteResolution resolveLocation(const QList<RouteDefinition>& table, const RouterSession& session, const QString& uri)
{
    RouteResolution result;
    QString current = uri;
    result.visited.append(current);
    while (true) {
        RouteState state;
        state.location = RouteLocation::parse(current);
        const std::optional<RouteMatch> match = matchRoute(table, state.location.matchPath());
        if (match) {
            state.pattern = match->route->pattern;
            state.params = match->params;
        }
        const std::optional<QString> next = nextRedirect(session, state, match ? match->route : nullptr);
        if (!next) {
            // A redirect-only route that gives no target has nothing to show, so route stays null
            // and the result counts as an error.
            if (match && !match->route->isRedirectOnly()) {
                state.pageKey = pageKeyOf(*match->route, state);
                result.route = match->route;
            }
            result.state = std::move(state);
            return result;
        }
        // With the limit at 5, four redirects fill visited with 5 addresses and the next target is
        // refused, even a new one. The state kept is that of the last address reached.
        if (result.visited.contains(*next) || result.visited.size() > routerRedirectLimit - 1) {
            result.redirectLimitReached = true;
            result.state = std::move(state);
            return result;
        }
        result.visited.append(*next);
        current = *next;
    }
}

} // namespace oravela
