#include "domain/appointments/waiting_time.h"

#include "core/json/json_read.h"
#include "core/time/service_instant.h"

namespace oravela {

std::optional<QDateTime> waitingSinceFrom(const QJsonObject& appointment, const QDateTime& nowInstant)
{
    // Up to a century either way (a negative count is the service's clock ahead, read as 00:00); a number
    // past it is garbled and the start time speaks instead.
    const std::optional<qint64> elapsed = jsonWholePart(appointment.value(u"waiting_elapsed_seconds"));
    constexpr qint64 century = qint64(100) * 366 * 24 * 3600;
    if (elapsed && *elapsed >= -century && *elapsed <= century)
        return nowInstant.addSecs(-*elapsed);
    return parseServiceInstant(appointment.value(u"waiting_started_at"));
}

QString waitingElapsedText(qint64 seconds)
{
    const qint64 s = std::max<qint64>(0, seconds);
    const qint64 hours = s / 3600;
    const QString minutesAndSeconds
        = QStringLiteral("%1:%2").arg((s % 3600) / 60, 2, 10, QChar(u'0')).arg(s % 60, 2, 10, QChar(u'0'));
    return hours == 0 ? minutesAndSeconds : QString::number(hours) + u':' + minutesAndSeconds;
}

QRgb waitingElapsedColor(qint64 seconds)
{
    const qint64 minutes = std::max<qint64>(0, seconds) / 60;
    if (minutes >= 30)
        return 0xFFEF4444;
    if (minutes >= 15)
        return 0xFFF59E0B;
    return 0xFF14B8A6;
}

} // namespace oravela
