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

// The user's home: "/dashboard", or the first module page of the navigation the user may see.
QString sessionHome(const std::optional<QJsonObject>& user);
// The page a session leads to: the legal gate, the onboarding gate, else the home.
QString sessionPostAuthLocation(const std::optional<QJsonObject>& user);
// The page after a login: `from` when the session leads home and `from` is a local page other than the login.
QString sessionAfterLogin(const std::optional<QJsonObject>& user, const std::optional<QString>& from);

// The session rules run before every navigation: the address to go to instead, or nullopt to stay.
std::optional<QString> topLevelRedirect(const RouterSession& session, const RouteLocation& location);

} // namespace oravela
