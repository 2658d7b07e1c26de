#pragma once

#include <QJsonObject>

#include <optional>

namespace oravela {

// Whether two user maps of the session belong to the same user in the same clinic (no map: nobody).
bool sameUserAndClinic(const std::optional<QJsonObject>& previous, const std::optional<QJsonObject>& next);

} // namespace oravela
