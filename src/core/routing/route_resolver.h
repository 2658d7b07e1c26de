#pragma once

#include "core/routing/route_definition.h"
#include "core/routing/session_redirect.h"

#include <QList>
#include <QStringList>

namespace oravela {

// Where a requested address ends after every redirect.
struct RouteResolution
{
    RouteState state;
    // The matched route; null on the error page (unknown address or too many redirects).
    const RouteDefinition* route = nullptr;
    // Every address visited, the requested one first.
    QStringList visited;
    bool redirectLimitReached = false;

    bool isError() const { return route == nullptr; }
    const QString& location() const { return state.uri(); }
};

// Runs the session rules, then the matched route's own redirects (outermost first), again for every new
// address; a fifth redirect in a row, or one back to an address already visited, ends on the error page.
RouteResolution resolveLocation(const QList<RouteDefinition>& table, const RouterSession& session, const QString& uri);

constexpr int routerRedirectLimit = 5;

} // namespace oravela
