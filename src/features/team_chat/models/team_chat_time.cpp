/*
 * Turns the service's time texts into UTC instants, choosing between the text's own zone, the
 * clinic's offset and, failing both, the computer's zone.
 */
#include "features/team_chat/models/team_chat_time.h"

#include "core/state/provider_scope.h"
#include "core/time/clinic_clock.h"
#include "core/time/service_instant.h"

#include <QRegularExpression>

namespace oravela {

namespace {

bool teamChatTextHasZone(const QString& text)
{
    // Accepts "Z", "-03:00" and "-0300" at the end. The hyphens of a plain date do not match, as
    // four digits must follow the sign.
    static const QRegularExpression zone(QStringLiteral("(Z|[+-]\\d{2}:?\\d{2})$"));
    return zone.match(text.trimmed()).hasMatch();
}

} // namespace

std::optional<QDateTime> teamChatInstant(const QJsonValue& value)
{
    if (!value.isString())
        return std::nullopt;
    const QString text = value.toString().trimmed();
    if (text.isEmpty())
        return std::nullopt;
    if (teamChatTextHasZone(text))
        return parseServiceInstant(value);
    QDateTime wall = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!wall.isValid())
        return std::nullopt;
    // With no scope or no known offset, the reading is taken in the computer's local zone, which
    // is how fromString interprets a text without one.
    if (!ProviderScope::hasCurrent())
        return wall.toUTC();
    const ClinicClock& clock = readProvider(clinicClockProvider);
    const std::optional<int> offset = clock.offsetMinutes();
    if (!offset)
        return wall.toUTC();
    // Read the fields as the clinic's clock, keeping the milliseconds.
    wall.setTimeSpec(Qt::UTC);
    // Local time is UTC plus the offset, so the offset is subtracted: 10:00 at -180 minutes gives
    // 10:00 + 10800 s = 13:00 UTC.
    return wall.addSecs(-qint64(*offset) * 60);
}

QDateTime teamChatEpoch() { return QDateTime::fromSecsSinceEpoch(0, Qt::UTC); }

} // namespace oravela
