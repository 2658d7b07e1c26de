#pragma once

#include <QDateTime>
#include <QJsonValue>

#include <optional>

namespace oravela {

// A chat time from the service as an instant in UTC: a text with "Z" or an offset names its instant, one
// without is a reading of the clinic's clock. Anything else (missing, not a text, unreadable) is none.
std::optional<QDateTime> teamChatInstant(const QJsonValue& value);

// The instant of the Unix epoch, where records without a time sort.
QDateTime teamChatEpoch();

} // namespace oravela
