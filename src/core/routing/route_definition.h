#pragma once

#include "core/routing/route_state.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace oravela {

// The frame a route's page stands in.
enum class RouteShell { none, home, crm, timeClock, platformAdmin };

// How a page decides whether a new address rebuilds it.
enum class PageKeyKind { pattern, uri, patient, medicalRecord, token };

// A route-level redirect: the address to go to instead, or nullopt to stay.
using RouteRedirect = std::function<std::optional<QString>(const RouteState&)>;

// One route of the table. A route without a screen only redirects.
struct RouteDefinition
{
    // The full path pattern; ":name" segments are parameters.
    QString pattern {};
    // The screen the page shows; empty for a redirect-only route.
    QString screen {};
    // The page's name as the user reads it.
    QString title {};
    // The library of a page loaded on first use; empty otherwise.
    QString libraryKey {};
    RouteShell shell = RouteShell::none;
    PageKeyKind pageKey = PageKeyKind::pattern;
    // Run outermost route first (a parent's redirect also runs for its children).
    QList<RouteRedirect> redirects {};

    bool isRedirectOnly() const { return screen.isEmpty(); }
};

} // namespace oravela
