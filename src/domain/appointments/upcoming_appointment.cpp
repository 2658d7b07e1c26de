/*
 * Walks a patient's appointments until one is live, not the ignored one, and starts after the
 * given moment.
 */
#include "domain/appointments/upcoming_appointment.h"

#include "core/time/service_instant.h"

#include <QJsonObject>
#include <QJsonValue>

#include <algorithm>
#include <array>

namespace oravela {

namespace {

bool isLiveStatus(const QString& status)
{
    static const std::array<QString, 4> live { QStringLiteral("scheduled"), QStringLiteral("confirmed"),
        QStringLiteral("in_progress"), QStringLiteral("waiting") };
    // The match is exact, so a missing status, read as an empty text, is not live.
    return std::find(live.begin(), live.end(), status) != live.end();
}

} // namespace

bool hasUpcomingAppointment(const JsonList& appointments, const QDateTime& after, const QString& ignoreId)
{
    for (const QJsonObject& appointment : appointments) {
        // An empty ignoreId leaves nobody out.
        if (!ignoreId.isEmpty() && jsonIdAsString(appointment.value(u"id")) == ignoreId)
            continue;
        if (!isLiveStatus(appointment.value(u"status").toString()))
            continue;
        // An appointment whose start cannot be read does not count, nor does one starting exactly
        // at `after`.
        const std::optional<QDateTime> start = parseServiceInstant(appointment.value(u"starts_at"));
        if (start && *start > after)
            return true;
    }
    return false;
}

} // namespace oravela
