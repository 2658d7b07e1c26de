/*
 * Asks for confirmation and then deletes the lead, giving true only after the deletion has
 * finished and false when the user declines.
 */
#include "core/api/crm/crm_api.h"
#include "core/state/provider_scope.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "features/crm/crm_dialogs.h"
#include "features/crm/crm_format.h"

namespace oravela {

QCoro::Task<bool> deleteCrmLeadWithConfirmation(QWidget* context, QJsonObject lead)
{
    // A lead whose name is blank gets the general question instead of a title with a gap in it.
    const QString name = crmLeadName(lead).trimmed();
    ConfirmOptions question;
    question.title = name.isEmpty() ? QStringLiteral("Excluir este lead?") : QStringLiteral("Excluir ") + name + u'?';
    question.message = QStringLiteral("Essa exclusão é permanente e não pode ser desfeita.\n\nO histórico e as "
                                      "interações vinculadas também deixam de aparecer.");
    question.confirmLabel = QStringLiteral("Excluir definitivamente");
    question.destructive = true;
    QCoro::Task<bool> asking = confirmAction(context, question);
    const bool confirmed = co_await std::move(asking);
    if (!confirmed)
        co_return false;
    const QString id = crmLeadId(lead);
    // A failed deletion is not caught here: its exception reaches whoever awaits this task, so
    // callers must handle it besides the false answer.
    QCoro::Task<void> deleting = readProvider(crmApiProvider).deleteCrmLead(id);
    co_await std::move(deleting);
    co_return true;
}

} // namespace oravela
