/*
 * Words the gap between two wall-clock values in Portuguese, trying the shortest gap first, so
 * each test relies on the earlier ones having failed. The JSON overload puts the service's text on
 * the given clock and hands over to the other.
 */
#include "core/time/relative_time_text.h"

#include "core/time/clinic_clock.h"
#include "core/time/service_instant.h"

namespace oravela {

QString relativeOrDateText(const QDateTime& then, const QDateTime& now)
{
    const qint64 seconds = then.secsTo(now);
    if (seconds < 60)
        return QStringLiteral("agora há pouco");
    if (seconds < 3600)
        return QStringLiteral("há %1 min").arg(seconds / 60);
    const qint64 wholeDays = seconds / 86400;
    const QString time = then.toString(QStringLiteral("HH:mm"));
    if (wholeDays == 0 && then.date() == now.date())
        return QStringLiteral("hoje ") + time;
    // Less than 24 hours can still cross midnight: 23:00 seen at 08:00 is 0 whole days on another
    // date.
    if (wholeDays == 1 || (wholeDays == 0 && then.date() != now.date()))
        return QStringLiteral("ontem ") + time;
    return then.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
}

QString relativeOrDateText(const QJsonValue& value, const ClinicClock& clock)
{
    const QString text = value.toString();
    if (text.isEmpty())
        return {};
    const std::optional<QDateTime> then = serviceClinicTime(value, clock);
    if (!then)
        return text;
    return relativeOrDateText(*then, clock.now());
}

} // namespace oravela
