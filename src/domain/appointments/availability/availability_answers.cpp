/*
 * Translates service replies and request failures into availability verdicts. Each transport has
 * its own reader because the replies differ: the agenda check must state "available" as a boolean,
 * while the booking validation is judged by its conflicts and warnings. Replies that break their
 * expected shape end as unchecked, as failed requests do. Conflict records and their display lines
 * are appended in step, so an index in one list fits the other.
 */
#include "domain/appointments/availability/availability_answers.h"

#include "core/api/error_texts.h"
#include "core/api/request_failure.h"
#include "core/json/json_read.h"
#include "core/utils/member_options.h"
#include "domain/appointments/service_instants.h"

#include <QJsonArray>
#include <QJsonValue>

namespace oravela {

namespace {

// Only an empty text falls back; a text of spaces is kept as it is.
QString answersOr(const QString& text, const QString& fallback) { return text.isEmpty() ? fallback : text; }

AvailabilityVerdict answersIssues(AvailabilityTransport transport)
{
    AvailabilityVerdict verdict;
    verdict.kind = AvailabilityKind::issues;
    verdict.transport = transport;
    return verdict;
}

// Rethrowing is how the stored exception gets its type back. A RequestFailure without a response
// counts as network; with one, 503 gives serverError and 409 gives refused. Unknown exception
// types also count as network.
UncheckedReason answersFailureReason(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const RequestFailure& failure) {
        if (!failure.hasResponse())
            return UncheckedReason::network;
        return failure.status() >= 500 ? UncheckedReason::serverError : UncheckedReason::refused;
    } catch (const ResponseTypeError&) {
        return UncheckedReason::badAnswer;
    } catch (...) {
        return UncheckedReason::network;
    }
}

} // namespace

AvailabilityVerdict readAgendaCheckAnswer(const QJsonObject& reply)
{
    // A missing key, a null or the text "true" is not a boolean, so none of them can pass as free.
    const QJsonValue available = reply.value(u"available");
    if (!available.isBool())
        return uncheckedVerdict(AvailabilityTransport::agendaCheck, UncheckedReason::missingAvailable,
            QStringLiteral("resposta sem disponibilidade"));
    if (available.toBool())
        return freeVerdict(AvailabilityTransport::agendaCheck);
    // From here the slot is taken, even when both lists are empty: the kind is then issues while
    // hasConflicts() is false.
    AvailabilityVerdict verdict = answersIssues(AvailabilityTransport::agendaCheck);
    for (const QJsonObject& conflict : readList(reply, u"conflicts")) {
        verdict.conflicts.append(conflict);
        verdict.lines.append(answersOr(readText(conflict, u"service"), QStringLiteral("Agendamento"))
            + QStringLiteral(" (")
            + answersOr(readText(readMap(conflict, u"patient"), u"full_name"), QStringLiteral("Paciente"))
            + QStringLiteral(")"));
    }
    for (const QJsonObject& block : readList(reply, u"block_conflicts")) {
        verdict.conflicts.append(block);
        verdict.lines.append(QStringLiteral("Bloqueio: ")
            + answersOr(readText(block, u"reason"), QString::fromUtf8("Horário bloqueado")));
    }
    return verdict;
}

AvailabilityVerdict readBookingValidationAnswer(
    const QJsonObject& answer, const ClinicClock& clock, const JsonList& members)
{
    const QJsonValue conflicts = answer.value(u"conflicts");
    // Comparing with a JSON false means that a missing or non-boolean "available" does not count
    // as busy.
    const bool saysBusy = answer.value(u"available") == QJsonValue(false);
    const bool explains
        = conflicts.isArray() && (!conflicts.toArray().isEmpty() || !answer.value(u"warnings").toArray().isEmpty());
    // For example, "available": false with empty conflicts and warnings is unchecked, while the
    // same empty lists without "available" give free. A reply without a conflicts array is
    // unchecked whatever else it holds.
    if (!conflicts.isArray() || (saysBusy && !explains))
        return uncheckedVerdict(AvailabilityTransport::bookingValidation, UncheckedReason::badAnswer,
            QStringLiteral("resposta inesperada do servidor"));
    AvailabilityVerdict verdict = answersIssues(AvailabilityTransport::bookingValidation);
    verdict.conflicts = toJsonList(conflicts.toArray());
    for (const QJsonObject& conflict : verdict.conflicts)
        verdict.lines.append(bookingConflictLine(conflict, clock, members));
    for (const QJsonObject& warning : readList(answer, u"warnings")) {
        // Trimming serves only the blank test; the message is stored with its own spacing.
        const QString message = readText(warning, u"message");
        if (!message.trimmed().isEmpty())
            verdict.warnings.append(message);
        // The type alone sets this flag, so it does not depend on the wording of the message.
        if (readText(warning, u"type").startsWith(u"professional_"))
            verdict.professionalHours = true;
    }
    if (verdict.conflicts.isEmpty() && verdict.warnings.isEmpty())
        return freeVerdict(AvailabilityTransport::bookingValidation);
    return verdict;
}

AvailabilityVerdict failedCheckVerdict(AvailabilityTransport transport, std::exception_ptr error)
{
    // The same exception is read twice: once for the reason code that callers branch on, once for
    // the text shown to the user.
    return uncheckedVerdict(transport, answersFailureReason(error), messageFromError(error));
}

// Missing parts shrink the line instead of failing it. Times appear only when both ends can be
// read, an empty professional is dropped and an empty room becomes "sem sala". A record holding
// only 14:00 and 14:30 gives "Conflito: Paciente (14:00–14:30) — sem sala", provided the display
// name comes back empty.
QString bookingConflictLine(const QJsonObject& conflict, const ClinicClock& clock, const JsonList& members)
{
    const QString patient = readText(conflict, u"patient_name", QStringLiteral("Paciente"));
    // Named as the agenda names the professional ("Dra. Ana" rather than the full name).
    const QString professional = professionalDisplayName(members, readText(conflict, u"professional_name"));
    const QString room = readText(conflict, u"room");
    QString times;
    const std::optional<QDateTime> start = clinicTimeOf(clock, conflict, u"starts_at");
    const std::optional<QDateTime> end = clinicTimeOf(clock, conflict, u"ends_at");
    if (start && end)
        times = QStringLiteral(" (%1\u2013%2)").arg(start->toString(u"HH:mm"), end->toString(u"HH:mm"));
    QStringList details;
    if (!professional.isEmpty())
        details.append(professional);
    details.append(room.isEmpty() ? QStringLiteral("sem sala") : room);
    return QStringLiteral("Conflito: ") + patient + times + QStringLiteral(" \u2014 ")
        + details.join(QStringLiteral(" \u00b7 "));
}

} // namespace oravela
