#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace oravela {

// Whether two user maps of the session belong to the same user in the same clinic (no map: nobody).
bool sameUserAndClinic(const std::optional<QJsonObject>& previous, const std::optional<QJsonObject>& next);

// "user id|clinic id" of a session user map, empty for nobody: what session-bound state is kept under.
QString userAndClinicKey(const std::optional<QJsonObject>& user);

} // namespace oravela
