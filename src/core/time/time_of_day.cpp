#include "core/time/time_of_day.h"

#include <QRegularExpression>

namespace oravela {

QString formatTimeOfDay(QTime time) { return time.toString(QStringLiteral("HH:mm")); }

std::optional<QTime> parseTimeOfDay(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,2}):(\\d{2})$"));
    const QRegularExpressionMatch match = pattern.match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    const int hour = match.captured(1).toInt();
    const int minute = match.captured(2).toInt();
    if (hour > 23 || minute > 59)
        return std::nullopt;
    return QTime(hour, minute);
}

bool isValidTimeOfDay(const QString& text) { return parseTimeOfDay(text).has_value(); }

} // namespace oravela
