/*
 * Sums up a patient's appointments in one line: the latest completed visit with its age and
 * service, then the recent no-shows. Every start is read on the clinic's clock and set against
 * that clock's now; appointments without a readable start count for neither part.
 */
#include "features/appointment_form/models/patient_history_line.h"

#include "core/time/clinic_clock.h"
#include "core/time/service_instant.h"

#include <QDateTime>
#include <QJsonObject>
#include <QStringList>

namespace oravela {

namespace {

// Read on the clinic's clock, like the now it is compared with.
std::optional<QDateTime> historyLineStart(const QJsonObject& appointment, const ClinicClock& clock)
{
    return serviceClinicTime(appointment.value(u"starts_at"), clock);
}

QString historyLineAge(qint64 days)
{
    if (days == 0)
        return QStringLiteral("hoje");
    if (days == 1)
        return QStringLiteral("ontem");
    return QStringLiteral("há %1 dias").arg(days);
}

} // namespace

int patientRecentNoShows(const JsonList& appointments, const ClinicClock& clock)
{
    const QDateTime now = clock.now();
    int count = 0;
    for (const QJsonObject& appointment : appointments) {
        if (readText(appointment, u"status") != u"no_show")
            continue;
        const std::optional<QDateTime> start = historyLineStart(appointment, clock);
        // Both ends are included, and a no-show dated in the future is left out. The window is 180
        // days, which the line words as "6 meses".
        if (start && *start <= now && *start >= now.addDays(-180))
            ++count;
    }
    return count;
}

std::optional<QString> patientHistoryLine(
    const JsonList& appointments, const ClinicClock& clock, const std::optional<QString>& excludeAppointmentId)
{
    const QDateTime now = clock.now();
    std::optional<QJsonObject> last;
    QDateTime lastStart;
    for (const QJsonObject& appointment : appointments) {
        if (readText(appointment, u"status") != u"completed")
            continue;
        if (excludeAppointmentId && jsonIdAsString(appointment.value("id")) == excludeAppointmentId)
            continue;
        // The list may come in any order: each candidate replaces the one held only when it starts
        // later and is not in the future.
        const std::optional<QDateTime> start = historyLineStart(appointment, clock);
        // Equal starts keep the first one listed.
        if (!start || *start > now || (last && *start <= lastStart))
            continue;
        last = appointment;
        lastStart = *start;
    }

    QStringList parts;
    if (last) {
        // Age counts calendar days, not spans of 24 hours: a visit at 23:00 seen at 08:00 the next
        // morning is "ontem".
        QString visit
            = QStringLiteral("Último atendimento %1 (%2)")
                  .arg(lastStart.toString(u"dd/MM/yyyy"), historyLineAge(lastStart.date().daysTo(now.date())));
        const QString service = readText(*last, u"service").trimmed();
        if (!service.isEmpty())
            visit += QStringLiteral(" · ") + service;
        parts.append(visit);
    } else if (!appointments.isEmpty()) {
        parts.append(QStringLiteral("Nenhum atendimento realizado ainda"));
    }
    // An empty list adds no part above and has no no-shows either, so it ends in no line at all.
    const int noShows = patientRecentNoShows(appointments, clock);
    if (noShows == 1)
        parts.append(QStringLiteral("faltou 1 vez em 6 meses"));
    else if (noShows > 1)
        parts.append(QStringLiteral("faltou %1 vezes em 6 meses").arg(noShows));
    if (parts.isEmpty())
        return std::nullopt;
    return parts.join(QStringLiteral(" · "));
}

} // namespace oravela
