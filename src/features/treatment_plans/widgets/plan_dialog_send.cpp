/*
 * Ties a dialog's confirm button to a write run by SaveAction, waits for the dialog's answer, and
 * turns that answer into either the text sent or a note that the write may have happened.
 */
#include "features/treatment_plans/widgets/plan_dialog_send.h"

#include "core/widgets/dialogs/app_dialog.h"
#include "core/widgets/dialogs/save_action.h"

#include <QPushButton>

#include <memory>

namespace oravela {

QCoro::Task<PlanReasonSent> runSendingDialog(
    SendingDialogParts parts, SendingDialogRules rules, std::function<QCoro::Task<>(QString)> send)
{
    auto* saving = new SaveAction(parts.dialog, parts.confirm, rules.failureContext);
    saving->lockWhileSaving(parts.locked);
    if (rules.wording)
        saving->setFailureWording(rules.wording);
    const std::shared_ptr<const bool> lost = saving->answerLost();
    // Shared with the click handler, so that once the dialog has answered it tells whether a press
    // already started the write.
    const auto sent = std::make_shared<bool>(false);
    QObject::connect(parts.confirm, &QPushButton::clicked, saving, [saving, typed = parts.typed, send, sent] {
        if (saving->isSaving())
            return;
        const QString text = typed();
        saving->run(
            [send, sent, text] {
                *sent = true;
                return send(text);
            },
            text);
    });
    auto running = runAppDialog(parts.dialog, rules.dialogKey);
    const std::optional<QVariant> answer = co_await std::move(running);
    const std::optional<QString> text = rules.accepted(answer);
    if (!text)
        co_return PlanReasonSent { std::nullopt, *lost };
    // An accepted answer with no press behind it is sent here; after a press this is skipped, or
    // the write would be made twice.
    if (!*sent) {
        auto sending = send(*text);
        co_await std::move(sending);
    }
    co_return PlanReasonSent { text, false };
}

} // namespace oravela
