/*
 * Finds the patient's appointment under way today and words the bar's line for it. Both steps read
 * "starts_at" on the clinic's clock, so the day that selects an appointment and the hour shown
 * agree.
 */
#include "features/medical_records/models/open_appointment.h"

#include "core/time/clinic_clock.h"
#include "core/time/service_instant.h"

#include <QStringList>

namespace oravela {

std::optional<QJsonObject> openAppointmentToday(const JsonList& appointments, const ClinicClock& clock)
{
    const QDate today = clock.today();
    for (const QJsonObject& appointment : appointments) {
        if (readText(appointment, u"status") != u"in_progress")
            continue;
        const std::optional<QDateTime> start = serviceClinicTime(appointment.value(u"starts_at"), clock);
        // Days are compared, not instants: an appointment in progress that started yesterday is
        // passed over, even if it began a few minutes before midnight.
        if (start && start->date() == today)
            return appointment;
    }
    return std::nullopt;
}

QString openAppointmentText(const QJsonObject& appointment, const ClinicClock& clock)
{
    const QString service = readText(appointment, u"service").trimmed();
    QStringList parts { service.isEmpty() ? QStringLiteral("Atendimento") : service };
    // Without a readable start this part is left out, giving "Atendimento · Em atendimento" when
    // the service is blank too.
    if (const std::optional<QDateTime> start = serviceClinicTime(appointment.value(u"starts_at"), clock))
        parts.append(QStringLiteral("de hoje, ") + start->toString(QStringLiteral("HH:mm")));
    parts.append(QString::fromUtf8("· Em atendimento"));
    return parts.join(u' ');
}

} // namespace oravela
