/*
 * Asks the user before open floating editors lose unsaved text on a clinic change. It closes
 * nothing itself: the caller acts on the returned answer.
 */
#include "core/widgets/floating_dock/confirm_closing_floating_editors.h"

#include "core/state/provider_scope.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/floating_dock/floating_editor_dock_controller.h"

#include <QWidget>

namespace oravela {

QCoro::Task<bool> confirmClosingFloatingEditors(QWidget* context)
{
    // With nothing to lose the answer is true at once, without showing a question.
    if (!readProvider(floatingEditorDockProvider).hasUnsavedText())
        co_return true;
    const ConfirmOptions question { .title = QStringLiteral("Trocar de clínica?"),
        .message = QStringLiteral("Há editores abertos com texto não salvo. Ao trocar de clínica, eles serão "
                                  "fechados e o texto será perdido."),
        .confirmLabel = QStringLiteral("Trocar e fechar"),
        .destructive = true };
    const bool close = co_await confirmAction(context, question);
    co_return close;
}

} // namespace oravela
