#pragma once

#include "core/routing/route_definition.h"

#include <QHash>
#include <QList>

#include <optional>

namespace oravela {

// All routes, in matching order: aliases first so they redirect before a page could match, then pages
// outside the shell, then the shell's.
const QList<RouteDefinition>& appRouteTable();

struct RouteMatch
{
    const RouteDefinition* route = nullptr;
    QHash<QString, QString> params;
};

// The first route whose pattern matches the path; matching is case-sensitive, segment by segment.
std::optional<RouteMatch> matchRoute(const QList<RouteDefinition>& table, const QString& path);

} // namespace oravela
