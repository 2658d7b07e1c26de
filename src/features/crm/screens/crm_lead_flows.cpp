#include "features/crm/screens/crm_lead_flows.h"

#include "core/api/crm/crm_api.h"
#include "core/api/request_owner.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/widgets/notices/app_notice.h"
#include "features/crm/crm_dialogs.h"
#include "features/crm/crm_format.h"

#include <QPointer>

#include <optional>

namespace oravela {

namespace {

// Tells a failed write; one whose answer was lost may have changed the lead.
CrmLeadChange crmToldFailure(QWidget* context, const QString& prefix, std::exception_ptr error)
{
    AppNotice::info(context, errorNotice(prefix, error));
    return isOutcomeUnknown(error) ? CrmLeadChange::unconfirmed : CrmLeadChange::none;
}

} // namespace

QCoro::Task<CrmLeadChange> changeCrmLeadStatus(QWidget* context, QObject* owner, QJsonObject lead, QString status)
{
    const QPointer<QObject> alive(owner);
    std::optional<QString> reason;
    if (status == u"lost") {
        QCoro::Task<std::optional<QString>> asking = showCrmLossReasonDialog(context);
        auto awaitedReason = co_await std::move(asking);
        reason = std::move(awaitedReason);
        if (!alive || !reason)
            co_return CrmLeadChange::none;
    }
    try {
        const QString id = crmLeadId(lead);
        std::optional<QCoro::Task<QJsonObject>> changing;
        {
            const RequestOwnerGuard guard(owner);
            changing.emplace(readProvider(crmApiProvider).setCrmLeadStatus(id, status, reason));
        }
        co_await std::move(*changing);
    } catch (...) {
        if (!alive)
            co_return CrmLeadChange::none;
        co_return crmToldFailure(context, QStringLiteral("Erro ao atualizar status"), std::current_exception());
    }
    co_return alive ? CrmLeadChange::done : CrmLeadChange::none;
}

QCoro::Task<CrmLeadChange> deleteCrmLead(QWidget* context, QObject* owner, QJsonObject lead)
{
    const QPointer<QObject> alive(owner);
    try {
        QCoro::Task<bool> deleting = deleteCrmLeadWithConfirmation(context, lead);
        const bool deleted = co_await std::move(deleting);
        co_return deleted&& alive ? CrmLeadChange::done : CrmLeadChange::none;
    } catch (...) {
        if (!alive)
            co_return CrmLeadChange::none;
        co_return crmToldFailure(context, QStringLiteral("Erro ao excluir lead"), std::current_exception());
    }
}

void runOnceFor(QObject* owner, QSet<QString>& running, const QString& key, std::function<QCoro::Task<>()> flow)
{
    if (running.contains(key))
        return;
    running.insert(key);
    // `running` belongs to `owner`, which outlives every callback whileAlive runs.
    const auto done = [&running, key] { running.remove(key); };
    whileAlive(owner, flow(), done, [done](std::exception_ptr) { done(); });
}

} // namespace oravela
