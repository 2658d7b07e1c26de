#pragma once

#include "core/routing/route_location.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace oravela {

// What the router reads of the session: whether it is still being restored and the user map.
struct RouterSession
{
    bool restoring = false;
    std::optional<QJsonObject> user;
};

// The session rules run before every navigation: the address to go to instead, or nullopt to stay.
std::optional<QString> topLevelRedirect(const RouterSession& session, const RouteLocation& location);

} // namespace oravela
