/*
 * Runs the slot check before a booking is saved and asks the user when the slot is busy or could
 * not be checked. The coroutine suspends twice, for the check and for the answer, and its payload
 * is taken by value so that it outlives both waits. Going back yields an empty optional.
 */
#include "features/agenda/widgets/agenda_slot_confirmation.h"

#include "core/widgets/dialogs/confirm_dialog.h"
#include "features/agenda/services/agenda_slot_check.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <utility>

namespace oravela {

namespace {

ConfirmOptions agendaBusyQuestion(const QStringList& lines)
{
    const qsizetype count = lines.size();
    // One conflict gets the singular text; two give "Já existem 2 agendamentos neste horário:"
    // followed by a bullet for each.
    QString message = count == 1 ? QString::fromUtf8("Já existe um agendamento neste horário:")
                                 : QString::fromUtf8("Já existem %1 agendamentos neste horário:").arg(count);
    for (const QString& line : lines)
        message += QStringLiteral("\n• ") + line;
    message += QString::fromUtf8("\n\nVocê pode agendar assim mesmo. A confirmação fica registrada na auditoria.");
    return { count == 1 ? QString::fromUtf8("Este horário já está ocupado")
                        : QString::fromUtf8("Este horário tem %1 conflitos").arg(count),
        message, QStringLiteral("Agendar mesmo assim"), QStringLiteral("Voltar e ajustar") };
}

} // namespace

ConfirmOptions agendaUncheckedQuestion(const QString& reason)
{
    return { QString::fromUtf8("Não foi possível verificar o horário"),
        QString::fromUtf8("A disponibilidade não pôde ser conferida (%1). O horário pode estar ocupado.").arg(reason),
        QStringLiteral("Agendar mesmo assim"), QStringLiteral("Voltar e ajustar") };
}

QCoro::Task<std::optional<QJsonObject>> confirmAgendaSlot(
    QWidget* context, QJsonObject payload, std::optional<QString> ignoreAppointmentId)
{
    // Warnings already confirmed for this booking need no second question.
    if (payload.contains(u"confirmed_warnings"))
        co_return payload;
    // The widget may be destroyed while the check is awaited; the QPointer then turns null, where
    // the raw pointer would dangle.
    QPointer<QWidget> owner(context);
    auto check = checkAgendaSlot(payload, std::move(ignoreAppointmentId));
    const AgendaSlotCheck result = co_await std::move(check);
    if (result.state == AgendaSlotState::free)
        co_return payload;
    // With no widget left to ask on, the booking is dropped. A free slot has already returned
    // above, as it needs no dialog.
    if (!owner)
        co_return std::nullopt;
    // Whatever is neither free nor busy is treated as unchecked and still needs an answer.
    const bool busy = result.state == AgendaSlotState::busy;
    auto question = confirmAction(
        owner, busy ? agendaBusyQuestion(result.conflictLines) : agendaUncheckedQuestion(result.failure));
    const bool accepted = co_await std::move(question);
    if (!accepted)
        co_return std::nullopt;
    // Only conflicts the user has seen are recorded; after a failed check the payload goes on
    // unmarked.
    co_return busy ? withConfirmedConflicts(payload, result.conflictLines) : payload;
}

} // namespace oravela
