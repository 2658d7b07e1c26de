#include "features/access/audit_time.h"

#include "core/state/provider_scope.h"
#include "core/time/clinic_clock.h"
#include "core/time/service_instant.h"

#include <QJsonValue>

namespace oravela {

QString auditRelativeOrDate(const QString& text, const ClinicClock& clock)
{
    if (text.isEmpty())
        return {};
    const std::optional<QDateTime> instant = parseServiceInstant(QJsonValue(text));
    if (!instant)
        return text;
    const qint64 minutes = instant->secsTo(clock.currentInstant()) / 60;
    if (minutes < 1)
        return QStringLiteral("agora há pouco");
    if (minutes < 60)
        return QStringLiteral("há %1 min").arg(minutes);
    // Days are the clinic's calendar days, so a late-evening action is "ontem" right after midnight and an
    // action two calendar days back is never "ontem", however few hours ago it was.
    const QDateTime when = clock.at(*instant);
    const qint64 daysBack = when.date().daysTo(clock.today());
    const QString time = when.toString(QStringLiteral("HH:mm"));
    if (daysBack == 0)
        return QStringLiteral("hoje ") + time;
    if (daysBack == 1)
        return QStringLiteral("ontem ") + time;
    return when.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
}

QString auditRelativeOrDate(const QString& text)
{
    return auditRelativeOrDate(text, readProvider(clinicClockProvider));
}

} // namespace oravela
