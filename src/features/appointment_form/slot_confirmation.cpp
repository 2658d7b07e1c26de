/*
 * Turns a slot question into a confirm dialog and gives the domain's slot check a way to ask it.
 * confirmAgendaSlot passes slotAskerOver's callable to confirmSlotBeforeSave, and that callable
 * leads back to askSlotQuestion.
 */
#include "features/appointment_form/slot_confirmation.h"

#include "core/theme/app_colors.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/notices/app_notice_card.h"

#include <QPointer>
#include <QWidget>

#include <utility>

namespace oravela {

QCoro::Task<bool> askSlotQuestion(QWidget* context, SlotQuestion question)
{
    // The widget may be destroyed while the dialog is awaited; the guarded pointer then turns null
    // and the answer counts as a refusal.
    QPointer<QWidget> owner(context);
    if (!owner)
        co_return false;
    ConfirmOptions options { std::move(question.title), std::move(question.message), std::move(question.confirmLabel),
        std::move(question.cancelLabel) };
    options.width = question.width;
    if (!question.hint.isEmpty())
        options.notes.append({ question.hint, AppNoticeCard::kindColor(AppNoticeType::warning) });
    if (!question.note.isEmpty())
        options.notes.append({ question.note, appColors().inkMuted, !question.titleIcon.isEmpty() });
    if (!question.titleIcon.isEmpty()) {
        options.titleIcon = question.titleIcon;
        options.titleIconColor = appColors().danger;
    }
    // Runs last on purpose: a warning replaces the question's own width, icon and icon colour set
    // above.
    if (question.warns) {
        options.width = 520;
        options.titleIcon = QStringLiteral("warning_amber");
        options.titleIconColor = AppNoticeCard::kindColor(AppNoticeType::warning);
    }
    auto asked = confirmAction(owner, std::move(options));
    const bool accepted = co_await std::move(asked);
    co_return accepted&& owner;
}

SlotAsker slotAskerOver(QWidget* context)
{
    // Holds the widget weakly, so an asker kept longer than its widget answers false instead of
    // using a dangling pointer.
    return [owner = QPointer<QWidget>(context)](
               SlotQuestion question) { return askSlotQuestion(owner, std::move(question)); };
}

QCoro::Task<std::optional<QJsonObject>> confirmAgendaSlot(
    QWidget* context, QJsonObject payload, std::optional<QString> ignoreAppointmentId)
{
    auto confirm = confirmSlotBeforeSave(std::move(payload), std::move(ignoreAppointmentId), slotAskerOver(context));
    co_return co_await std::move(confirm);
}

} // namespace oravela
