/*
 * Reads one optional value from a record, keeping "not there" (none) apart from "there but of the
 * wrong type" (an exception).
 */
#include "features/team_chat/models/team_chat_json.h"

#include "core/api/request_failure.h"
#include "core/json/json_read.h"

namespace oravela {

std::optional<QString> teamChatText(const QJsonObject& json, QStringView key)
{
    const QJsonValue value = json.value(key);
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (!value.isString())
        throw ResponseTypeError(key.toString());
    return value.toString();
}

std::optional<qint64> teamChatInteger(const QJsonObject& json, QStringView key)
{
    const QJsonValue value = json.value(key);
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    // The isDouble test comes first so that a text such as "12" throws. A number that jsonIdAsInt
    // gives no integer for throws too.
    const std::optional<qint64> number = value.isDouble() ? jsonIdAsInt(value) : std::nullopt;
    if (!number)
        throw ResponseTypeError(key.toString());
    return number;
}

} // namespace oravela
