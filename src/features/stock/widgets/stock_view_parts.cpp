/*
 * Builds the small text blocks of the stock windows and carries out the decision on a pending
 * deletion. The decision reads the request from the record, sends the approval or denial under a
 * retry key, and reports back through the caller's callbacks.
 */
#include "features/stock/widgets/stock_view_parts.h"

#include "core/api/stock/stock_api.h"
#include "core/api/write_action.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/json/json_read.h"
#include "core/state/provider_scope.h"
#include "core/widgets/dialogs/app_dialog.h"
#include "core/widgets/notices/app_notice.h"

#include <QLabel>
#include <QVBoxLayout>

#include <optional>

namespace oravela {

QLabel* stockViewText(const QString& text, const QString& role)
{
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    if (!role.isEmpty())
        label->setProperty("textRole", role);
    return label;
}

QWidget* stockViewFact(const QString& label, const QString& value)
{
    auto* fact = new QWidget;
    auto* column = new QVBoxLayout(fact);
    column->setContentsMargins(0, 0, 16, 0);
    column->setSpacing(2);
    column->addWidget(stockViewText(label, QStringLiteral("caption")));
    column->addWidget(stockViewText(value));
    return fact;
}

void decideStockPendingDeletion(AppDialog* dialog, RetriedWrite<QString>& writes, const QJsonObject& record,
    bool approve, std::function<void()> reload, std::function<void()> failed)
{
    const QJsonObject request = record.value(u"pending_deletion").toObject();
    const QString id = jsonIdAsString(request.value(u"id")).value_or(QString());
    // Without a request id nothing is sent and no notice appears; only failed() runs.
    if (id.isEmpty()) {
        failed();
        return;
    }
    const StockApi& stock = readProvider(stockApiProvider);
    const bool whole = request.value(u"scope").toString() == u"item";
    // The key names both the decision and the request, such as "approve:12" or "deny:12", so the
    // two decisions do not share a retry.
    const QString attempt = (approve ? QStringLiteral("approve:") : QStringLiteral("deny:")) + id;
    // The optional lets the request start inside the guard's scope and be awaited after the guard
    // has ended.
    std::optional<QCoro::Task<>> deciding;
    {
        const WriteActionGuard keys(writes.begin(attempt));
        deciding.emplace(approve ? stock.approveStockDeletionRequest(id) : stock.denyStockDeletionRequest(id));
    }
    whileAlive(
        dialog, std::move(*deciding),
        [dialog, approve, whole, reload] {
            // Shown on the parent where there is one, since the dialog itself may close right
            // below.
            AppNotice::success(dialog->parentWidget() ? dialog->parentWidget() : dialog,
                approve ? QStringLiteral("Exclusão aprovada e executada.") : QStringLiteral("Solicitação negada."));
            if (approve && whole)
                dialog->reject();
            else
                reload();
        },
        [dialog, &writes, attempt, failed, reload](const std::exception_ptr& error) {
            writes.failed(attempt, error);
            AppNotice::show(dialog, errorNotice(QStringLiteral("Erro ao decidir a exclusão"), error));
            failed();
            // The decision may have been carried out: the window shows what the service holds.
            if (isOutcomeUnknown(error))
                reload();
        });
}

} // namespace oravela
