#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace oravela {

// Strict readers of the chat's records: absent or null is none, a value of another JSON type throws
// ResponseTypeError naming the key.
std::optional<QString> teamChatText(const QJsonObject& json, QStringView key);
std::optional<qint64> teamChatInteger(const QJsonObject& json, QStringView key);

} // namespace oravela
