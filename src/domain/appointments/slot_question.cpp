/*
 * Decides whether a booking may go out as it is, needs a yes from the user, or is dropped.
 * confirmSlotBeforeSave runs the availability check, has slotQuestion word the verdict, and awaits
 * the answer through the caller's asker. An accepted verdict with issues is written into the
 * payload by withAcceptedVerdict, and that mark later keeps the same payload from being checked
 * again.
 */
#include "domain/appointments/slot_question.h"

#include <QJsonArray>

#include <utility>

namespace oravela {

namespace {

const QString slotQuestionConfirm = QStringLiteral("Agendar mesmo assim");
const QString slotQuestionCancel = QStringLiteral("Voltar e ajustar");

// Each line brings its own line break in front, so the result is appended straight to a heading;
// no lines give an empty text.
QString slotQuestionBullets(const QStringList& lines)
{
    QString text;
    for (const QString& line : lines)
        text += QStringLiteral("\n\u2022 ") + line;
    return text;
}

// The agenda's own check names what takes the slot; block conflicts count as appointments too.
SlotQuestion agendaCheckQuestion(const QStringList& lines)
{
    const qsizetype count = lines.size();
    const QString heading = count == 1 ? QString::fromUtf8("Já existe um agendamento neste horário:")
                                       : QString::fromUtf8("Já existem %1 agendamentos neste horário:").arg(count);
    return { .title = count == 1 ? QString::fromUtf8("Este horário já está ocupado")
                                 : QString::fromUtf8("Este horário tem %1 conflitos").arg(count),
        .message = heading + slotQuestionBullets(lines),
        .confirmLabel = slotQuestionConfirm,
        .cancelLabel = slotQuestionCancel,
        .note = QString::fromUtf8("Você pode agendar assim mesmo. A confirmação fica registrada na auditoria."),
        .titleIcon = QStringLiteral("event_busy"),
        .width = 560 };
}

// The booking validation also warns; the question lists exactly what the form's banner lists.
SlotQuestion bookingValidationQuestion(const QStringList& messages)
{
    const QString heading = messages.size() == 1
        ? QStringLiteral("O sistema encontrou um problema neste horário:")
        : QStringLiteral("O sistema encontrou %1 problemas neste horário:").arg(messages.size());
    return { .title = QStringLiteral("Tem certeza que deseja continuar?"),
        .message = heading + slotQuestionBullets(messages),
        .confirmLabel = slotQuestionConfirm,
        .cancelLabel = slotQuestionCancel,
        .note = QStringLiteral("Você pode agendar assim mesmo. A confirmação fica registrada na auditoria, com o aviso "
                               "que foi ignorado."),
        .warns = true };
}

} // namespace

std::optional<SlotQuestion> slotQuestion(const AvailabilityVerdict& verdict)
{
    switch (verdict.kind) {
    case AvailabilityKind::free:
        return std::nullopt;
    case AvailabilityKind::unchecked:
        // The four values fill title, message, confirm and cancel label in the order the struct
        // declares them; the other members keep their defaults, so this question has no icon, no
        // note and the narrower width.
        return SlotQuestion { QString::fromUtf8("Não foi possível verificar o horário"),
            QString::fromUtf8("A disponibilidade não pôde ser conferida (%1). O horário pode estar ocupado.")
                .arg(verdict.reasonText),
            slotQuestionConfirm, slotQuestionCancel };
    case AvailabilityKind::issues:
        break;
    }
    // Only a verdict with issues gets here. The transport that produced it picks the wording: the
    // agenda's check lists its lines, the booking validation its messages.
    return verdict.transport == AvailabilityTransport::agendaCheck ? agendaCheckQuestion(verdict.lines)
                                                                   : bookingValidationQuestion(verdict.messages());
}

QJsonObject withAcceptedVerdict(QJsonObject payload, const AvailabilityVerdict& verdict)
{
    // A free or unchecked verdict returns the payload unchanged, without an override.
    if (verdict.kind != AvailabilityKind::issues)
        return payload;
    return withConfirmedConflicts(std::move(payload), verdict.messages());
}

QJsonObject withConfirmedConflicts(QJsonObject payload, const QStringList& lines)
{
    // Besides recording what was seen, this key is what confirmSlotBeforeSave looks for to skip
    // its check. Inserting replaces warnings from an earlier confirmation.
    payload.insert(QStringLiteral("confirmed_warnings"), QJsonArray::fromStringList(lines));
    payload.insert(QStringLiteral("ignore_conflicts"), true);
    return payload;
}

QCoro::Task<std::optional<QJsonObject>> confirmSlotBeforeSave(
    QJsonObject payload, std::optional<QString> ignoreAppointmentId, SlotAsker ask)
{
    // The key's presence is enough, even with an empty list.
    if (payload.contains(u"confirmed_warnings"))
        co_return payload;
    auto check = checkAvailability(
        availabilityQueryOfPayload(payload, std::move(ignoreAppointmentId)), AvailabilityTransport::agendaCheck);
    const AvailabilityVerdict verdict = co_await std::move(check);
    const std::optional<SlotQuestion> question = slotQuestion(verdict);
    if (!question)
        co_return payload;
    // The asker must hold a callable once a question arises: an empty std::function throws
    // std::bad_function_call here. saveBooking tests its hook before coming this way.
    auto asked = ask(*question);
    const bool accepted = co_await std::move(asked);
    if (!accepted)
        co_return std::nullopt;
    // The same verdict the question was built from is recorded, so the override covers what this
    // check found and nothing newer.
    co_return withAcceptedVerdict(std::move(payload), verdict);
}

} // namespace oravela
