/*
 * Lays the sessions of a plan week end to end from a start time, turns each into an appointment
 * body and wraps the bodies as the single visit of a series. A cursor in clinic wall-clock time
 * carries one session's end into the next one's start; only the texts written into the body are
 * UTC.
 */
#include "domain/appointments/plan_week_series.h"

#include "core/time/clinic_clock.h"
#include "domain/appointments/service_instants.h"

namespace oravela {

JsonList planWeekBodies(const QJsonObject& week, const QString& groupId, const PlanWeekBooking& booking,
    const QDateTime& start, const ClinicClock& clock)
{
    const JsonList blocks = readList(week, u"blocks");
    JsonList bodies;
    QDateTime cursor = start;
    for (const QJsonObject& block : blocks) {
        // A block without minutes counts as 30: blocks of 45, none and 20 from 09:00 start at
        // 09:00, 09:45 and 10:15.
        const int minutes = static_cast<int>(readInt(block, u"minutes", 30));
        QJsonObject body = readMap(block, u"payload");
        // Inserted over the block's own payload, so the booking's patient and professional win
        // over the same keys in it.
        body.insert("patient_id", booking.patientId);
        body.insert("professional_name", booking.professionalName);
        if (booking.professionalUserId)
            body.insert("professional_user_id", *booking.professionalUserId);
        if (booking.room && !booking.room->isEmpty())
            body.insert("room", *booking.room);
        if (blocks.size() > 1)
            body.insert("service_group_id", groupId);
        const QDateTime end = cursor.addSecs(qint64(minutes) * 60);
        body.insert("starts_at", serviceInstantText(clock.toUtc(cursor)));
        body.insert("ends_at", serviceInstantText(clock.toUtc(end)));
        cursor = end;
        bodies.append(body);
    }
    return bodies;
}

AppointmentSeries planWeekSeries(
    const QJsonObject& week, const PlanWeekBooking& booking, const QDateTime& start, const ClinicClock& clock)
{
    AppointmentVisit visit;
    for (const QJsonObject& body : planWeekBodies(week, generateUuidV4(), booking, start, clock))
        visit.requests.append(body);
    return AppointmentSeries({ std::move(visit) }, week);
}

} // namespace oravela
