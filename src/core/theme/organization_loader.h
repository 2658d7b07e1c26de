#pragma once

#include <QJsonObject>
#include <QObject>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace oravela {

class ProviderScope;

// Fetches the clinic's organisation settings (the "organization" object of the service's answer).
using OrganizationLoader = std::function<QCoro::Task<QJsonObject>()>;

// The loader over the scope's API client: GET /v1/settings/organization.
OrganizationLoader organizationLoaderFor(ProviderScope& scope);

// Calls `setUser` with the session's user map now and on every change of the session, for as long as
// `receiver` lives.
void followSessionUser(ProviderScope& scope, QObject* receiver,
                       std::function<void(std::optional<QJsonObject>)> setUser);

// How the session moved between two user maps (none: logged out).
enum class SessionMove { sameScope, loggedOut, otherScope };
SessionMove sessionMove(const std::optional<QJsonObject>& previous, const std::optional<QJsonObject>& next);

} // namespace oravela
