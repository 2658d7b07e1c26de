#include "features/execution/execution_followups.h"

#include "core/api/patient_record/patient_record_api.h"
#include "core/state/provider_scope.h"
#include "core/time/clinic_clock.h"
#include "core/time/service_instant.h"
#include "domain/appointments/upcoming_appointment.h"

#include <QStringList>

namespace oravela {

std::optional<NextSessionOffer> nextSessionOfferFrom(
    const QJsonObject& appointment, const JsonList& patientAppointments, const QDateTime& now)
{
    const std::optional<QString> patientId = jsonIdAsString(appointment.value(u"patient_id"));
    if (readBool(appointment, u"is_additional") || !patientId || patientId->isEmpty())
        return std::nullopt;
    const QDateTime after = parseServiceInstant(appointment.value(u"starts_at")).value_or(now);
    if (hasUpcomingAppointment(
            patientAppointments, after, jsonIdAsString(appointment.value(u"id")).value_or(QString())))
        return std::nullopt;
    return NextSessionOffer { *patientId, readText(appointment, u"patient_name", QStringLiteral("paciente")),
        readText(appointment, u"professional_name") };
}

QCoro::Task<std::optional<NextSessionOffer>> nextSessionOfferAfterCompletion(QJsonObject appointment)
{
    const std::optional<QString> patientId = jsonIdAsString(appointment.value(u"patient_id"));
    if (!patientId || patientId->isEmpty() || readBool(appointment, u"is_additional"))
        co_return std::nullopt;
    std::optional<NextSessionOffer> offer;
    try {
        auto load = readProvider(patientRecordApiProvider).getPatientAppointments(*patientId);
        const JsonList booked = co_await std::move(load);
        offer = nextSessionOfferFrom(appointment, booked, readProvider(clinicClockProvider).currentInstant());
    } catch (...) {
        // A lookup that fails only means there is nothing to offer.
    }
    co_return offer;
}

qint64 remainingCentsOf(const QJsonObject& entry)
{
    if (const std::optional<qint64> remaining = jsonWholePart(entry.value(u"remaining_amount_cents")))
        return *remaining;
    // Entries carry `paid_amount_cents`; one that still names it `paid_cents` is read too.
    const std::optional<qint64> paid = jsonWholePart(entry.value(u"paid_amount_cents"));
    return jsonWholePart(entry.value(u"amount_cents")).value_or(0)
        - paid.value_or(jsonWholePart(entry.value(u"paid_cents")).value_or(0));
}

std::optional<QJsonObject> receivableForAppointment(const JsonList& entries, const QString& appointmentId)
{
    const QStringList open { "pending", "partial", "overdue" };
    for (const QJsonObject& entry : entries) {
        if (jsonIdAsString(entry.value(u"appointment_id")) == appointmentId && open.contains(readText(entry, u"status"))
            && remainingCentsOf(entry) > 0)
            return entry;
    }
    return std::nullopt;
}

} // namespace oravela
