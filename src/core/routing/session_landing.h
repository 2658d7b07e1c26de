#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace oravela {

// Where a signed-in session belongs, its home chosen with the primary navigation's catalogue: the page
// after a login, a passed gate (legal acceptance, onboarding) or a support session.
QString sessionLandingPath(const std::optional<QJsonObject>& user);
// The same right after a login: `from`, the page asked for before it, when it may be honoured.
QString afterLoginPath(const std::optional<QJsonObject>& user, const std::optional<QString>& from);
// The session's home page.
QString sessionHomePath(const std::optional<QJsonObject>& user);

} // namespace oravela
