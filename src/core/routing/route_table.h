#pragma once

#include "core/routing/route_definition.h"

#include <QHash>
#include <QList>

#include <optional>

namespace oravela {

// Every route of the application in registration order: the alias routes, the public and full-screen
// pages, then the pages of the logged-in shell (with the module shells among them).
const QList<RouteDefinition>& appRouteTable();

struct RouteMatch
{
    const RouteDefinition* route = nullptr;
    QHash<QString, QString> params;
};

// The first route whose pattern matches the path; matching is case-sensitive, segment by segment.
std::optional<RouteMatch> matchRoute(const QList<RouteDefinition>& table, const QString& path);

} // namespace oravela
