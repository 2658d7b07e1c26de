/*
 * Asks the agenda service whether a slot can be booked and turns the reply into a state with
 * readable conflict lines. The coroutine builds its query from the booking payload, awaits the
 * reply and passes it to the reader. Missing times, an unclear reply and a thrown error all end as
 * `unchecked` with a failure text. A separate helper marks a payload with the conflict lines its
 * caller passes.
 */
#include "features/agenda/services/agenda_slot_check.h"

#include "core/api/agenda/agenda_api.h"
#include "core/api/error_texts.h"
#include "core/json/json_read.h"
#include "core/state/provider_scope.h"

#include <QJsonArray>

#include <utility>

namespace oravela {

namespace {

// A missing key, a null or a number gives nullopt; an empty string still counts as given.
std::optional<QString> slotCheckText(const QJsonObject& payload, QStringView key)
{
    const QJsonValue value = payload.value(key);
    return value.isString() ? std::optional(value.toString()) : std::nullopt;
}

QString slotCheckOr(const QString& text, const QString& fallback) { return text.isEmpty() ? fallback : text; }

} // namespace

AgendaSlotCheck readAgendaSlotAnswer(const QJsonObject& reply)
{
    const QJsonValue available = reply.value(u"available");
    // Only a JSON boolean counts as an answer: the text "true" or the number 1 ends as unchecked.
    if (!available.isBool())
        return { AgendaSlotState::unchecked, {}, QStringLiteral("resposta sem disponibilidade") };
    if (available.toBool())
        return { AgendaSlotState::free, {}, {} };
    // Busy is settled before the lists are read, so a busy result may carry no lines; callers must
    // go by the state, not by conflictLines.
    AgendaSlotCheck check { AgendaSlotState::busy, {}, {} };
    for (const QJsonObject& conflict : readList(reply, u"conflicts")) {
        // Service "Limpeza" for patient "Ana" reads "Limpeza (Ana)"; with both texts empty the
        // line is "Agendamento (Paciente)".
        check.conflictLines.append(slotCheckOr(readText(conflict, u"service"), QStringLiteral("Agendamento"))
            + QStringLiteral(" (")
            + slotCheckOr(readText(readMap(conflict, u"patient"), u"full_name"), QStringLiteral("Paciente"))
            + QStringLiteral(")"));
    }
    for (const QJsonObject& block : readList(reply, u"block_conflicts"))
        check.conflictLines.append(QStringLiteral("Bloqueio: ")
            + slotCheckOr(readText(block, u"reason"), QString::fromUtf8("Horário bloqueado")));
    return check;
}

QCoro::Task<AgendaSlotCheck> checkAgendaSlot(QJsonObject payload, std::optional<QString> ignoreAppointmentId)
{
    const auto startsAt = slotCheckText(payload, u"starts_at");
    const auto endsAt = slotCheckText(payload, u"ends_at");
    if (!startsAt || !endsAt)
        co_return AgendaSlotCheck { AgendaSlotState::unchecked, {}, QStringLiteral("horário incompleto") };
    const AgendaAvailabilityQuery query { *startsAt, *endsAt, slotCheckText(payload, u"professional_name"),
        slotCheckText(payload, u"room"), std::move(ignoreAppointmentId) };
    try {
        // The provider lookup and the reading of the reply are inside the try as well, so a throw
        // from either also becomes an unchecked result.
        auto task = readProvider(agendaApiProvider).checkAgendaAvailability(query);
        const QJsonObject reply = co_await std::move(task);
        co_return readAgendaSlotAnswer(reply);
    } catch (...) {
        co_return AgendaSlotCheck { AgendaSlotState::unchecked, {}, messageFromError(std::current_exception()) };
    }
}

QJsonObject withConfirmedConflicts(QJsonObject payload, const QStringList& lines)
{
    // The payload is a copy, so the caller's object stays unmarked, and insert replaces marks
    // already present under these keys.
    payload.insert(QStringLiteral("confirmed_warnings"), QJsonArray::fromStringList(lines));
    payload.insert(QStringLiteral("ignore_conflicts"), true);
    return payload;
}

} // namespace oravela
