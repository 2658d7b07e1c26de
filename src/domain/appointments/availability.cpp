/*
 * Answers whether a slot can be booked by asking one of two service endpoints and turning the
 * outcome into a verdict. A slot without two valid instants is answered without a request;
 * otherwise the request runs, and its failure or its reply goes to the matching reader in
 * availability_answers. Verdicts begin as unchecked, so being free always has to be stated.
 */
#include "domain/appointments/availability.h"

#include "core/api/agenda/agenda_api.h"
#include "core/api/appointment/appointment_api.h"
#include "core/state/provider_scope.h"
#include "core/time/clinic_clock.h"
#include "core/time/service_instant.h"
#include "domain/appointments/availability/availability_answers.h"
#include "domain/appointments/service_instants.h"

#include <exception>
#include <utility>

namespace oravela {

namespace {

// The agenda check takes instants as text with names; the booking validation takes QDateTime
// values with ids. patientId and members stay behind in the query.
QCoro::Task<QJsonObject> availabilityRequest(const AvailabilityQuery& query, AvailabilityTransport transport)
{
    if (transport == AvailabilityTransport::agendaCheck)
        return readProvider(agendaApiProvider)
            .checkAgendaAvailability({ serviceInstantText(query.start), serviceInstantText(query.end),
                query.professionalName, query.room, query.ignoreAppointmentId });
    return readProvider(appointmentApiProvider)
        .validateAvailability(
            query.start, query.end, query.professionalUserId, query.roomId, query.ignoreAppointmentId);
}

} // namespace

AvailabilityQuery availabilityQueryOfPayload(const QJsonObject& payload, std::optional<QString> ignoreAppointmentId)
{
    // A missing or unreadable instant becomes an invalid QDateTime, which checkAvailability later
    // reports as incompleteSlot.
    const auto instant
        = [&payload](QStringView key) { return parseServiceInstant(payload.value(key)).value_or(QDateTime()); };
    return AvailabilityQuery { .start = instant(u"starts_at"),
        .end = instant(u"ends_at"),
        .professionalName = readOptionalText(payload, u"professional_name"),
        .room = readOptionalText(payload, u"room"),
        .ignoreAppointmentId = std::move(ignoreAppointmentId) };
}

AvailabilityVerdict freeVerdict(AvailabilityTransport transport)
{
    AvailabilityVerdict verdict;
    verdict.kind = AvailabilityKind::free;
    verdict.transport = transport;
    return verdict;
}

AvailabilityVerdict uncheckedVerdict(AvailabilityTransport transport, UncheckedReason reason, QString reasonText)
{
    // The kind is left alone because its default is already unchecked.
    AvailabilityVerdict verdict;
    verdict.transport = transport;
    verdict.reason = reason;
    verdict.reasonText = std::move(reasonText);
    return verdict;
}

QCoro::Task<AvailabilityVerdict> checkAvailability(AvailabilityQuery query, AvailabilityTransport transport)
{
    if (!query.start.isValid() || !query.end.isValid())
        co_return uncheckedVerdict(transport, UncheckedReason::incompleteSlot, QStringLiteral("horário incompleto"));
    std::exception_ptr failure;
    QJsonObject answer;
    try {
        auto task = availabilityRequest(query, transport);
        auto awaitedAnswer = co_await std::move(task);
        answer = std::move(awaitedAnswer);
    } catch (...) {
        // Whatever the request throws is kept here, so the awaiting caller receives a verdict with
        // a reason instead of an exception.
        failure = std::current_exception();
    }
    if (failure)
        co_return failedCheckVerdict(transport, failure);
    if (transport == AvailabilityTransport::agendaCheck)
        co_return readAgendaCheckAnswer(answer);
    // Only this reader needs the clock and the team, to write conflict lines in clinic time with
    // display names.
    co_return readBookingValidationAnswer(answer, readProvider(clinicClockProvider), query.members);
}

} // namespace oravela
