/*
 * Leads the user from choosing a patient, through the kind of revenue, to the matching wizard, and
 * reports how it ended. Each stage is a coroutine that waits for a dialog, and a dismissed one
 * ends the flow with nothing stored. The wizard's ending comes back through a shared value and not
 * through the dialog's result. The choice and the wizard can also be started on their own when the
 * caller already has the patient.
 */
#include "features/revenue/revenue_creation_flow.h"

#include "core/json/json_read.h"
#include "core/state/provider_scope.h"
#include "core/widgets/dialogs/app_choice_card.h"
#include "core/widgets/dialogs/app_choice_dialog.h"
#include "core/widgets/notices/app_notice.h"
#include "features/patients/patient_picker_field.h"
#include "features/patients/recent_patients_notifier.h"
#include "features/revenue/widgets/plan_revenue_wizard_dialog.h"
#include "features/revenue/widgets/standalone_revenue_wizard_dialog.h"

#include <QPointer>

namespace oravela {

namespace {

// The list of recent patients is a convenience: failing to keep one never stops the sale.
void revenueRememberPatient(const QJsonObject& patient)
{
    try {
        readProvider(recentPatientsProvider).record(patient);
    } catch (...) {
    }
}

} // namespace

QCoro::Task<RevenueOutcome> startRevenueCreationFlow(QWidget* context)
{
    // The window can be destroyed while a dialog is awaited. The guard then turns null, whereas
    // the raw pointer would dangle, so it is checked after each wait before the context is used
    // again.
    QPointer<QWidget> guard(context);
    QCoro::Task<std::optional<QJsonObject>> picking = showPatientSearchPicker(context);
    const std::optional<QJsonObject> patient = co_await std::move(picking);
    if (!patient || !guard)
        co_return RevenueOutcome::none;
    // Recorded once the patient is picked, so it is kept even if the user gives up at the next
    // question.
    revenueRememberPatient(*patient);
    QCoro::Task<std::optional<QString>> choosing = showRevenueTypeChoice(context);
    const std::optional<QString> kind = co_await std::move(choosing);
    if (!kind || !guard)
        co_return RevenueOutcome::none;
    const QString patientId = jsonIdAsString(patient->value(u"id")).value_or(QString());
    QString name = readText(*patient, u"full_name");
    if (name.isEmpty())
        name = QStringLiteral("Paciente");
    // The last use of the context: nothing after this wait touches it, so no further guard check
    // is needed.
    QCoro::Task<RevenueOutcome> wizard = runRevenueWizard(context, *kind, patientId, name);
    co_return co_await std::move(wizard);
}

QCoro::Task<std::optional<QString>> showRevenueTypeChoice(QWidget* context)
{
    const QList<AppChoiceOption> options {
        { revenueKindPlan, AppIconKind::assignmentOutlined, QStringLiteral("Plano de Acompanhamento"),
            QStringLiteral("Múltiplos serviços com composição") },
        { revenueKindStandalone, AppIconKind::shoppingBagOutlined, QStringLiteral("Serviço Avulso"),
            QStringLiteral("Criar receita manualmente") },
    };
    QCoro::Task<std::optional<QVariant>> choosing = showAppChoiceDialog(context, options,
        QStringLiteral("Escolha uma das opções abaixo para iniciar."), QStringLiteral("Como deseja criar a receita?"));
    // An empty result means the dialog was dismissed. It is passed on as such, because the wizard
    // would treat any text other than the plan kind as standalone.
    const std::optional<QVariant> chosen = co_await std::move(choosing);
    if (!chosen)
        co_return std::nullopt;
    co_return chosen->toString();
}

// The texts are taken by value so that they live in the coroutine's own frame; references could
// outlive the caller's strings during the wait.
QCoro::Task<RevenueOutcome> runRevenueWizard(QWidget* context, QString kind, QString patientId, QString patientName)
{
    // The ending and the lost-answer flag are fetched before the dialog runs. Sharing ownership of
    // them lets both be read after the wait without touching the dialog again.
    std::shared_ptr<const RevenueOutcome> outcome;
    RevenueWizardShell* dialog = nullptr;
    if (kind == revenueKindPlan) {
        auto* plan = new PlanRevenueWizardDialog(context, patientId, patientName);
        outcome = plan->outcome();
        dialog = plan;
    } else {
        auto* standalone = new StandaloneRevenueWizardDialog(context, patientId, patientName);
        outcome = standalone->outcome();
        dialog = standalone;
    }
    const std::shared_ptr<const bool> lost = dialog->answerLost();
    QCoro::Task<std::optional<QVariant>> running = runAppDialog(dialog, QString());
    // The dialog's own result is ignored. A known ending wins over the lost-answer flag, so a save
    // that was confirmed in the end still counts as created.
    co_await std::move(running);
    // Left after a lost answer: the caller reads again what the service holds.
    if (*outcome == RevenueOutcome::none && *lost)
        co_return RevenueOutcome::unconfirmed;
    co_return *outcome;
}

void tellRevenueOutcome(QWidget* context, RevenueOutcome outcome)
{
    // A null context is accepted and shows nothing.
    if (outcome == RevenueOutcome::created && context)
        AppNotice::success(context, QStringLiteral("Receita criada com sucesso!"));
}

AppChoiceCard* revenueChoiceCard(
    AppIconKind icon, const QString& title, const QString& description, std::function<void()> onTap, QWidget* parent)
{
    auto* card = new AppChoiceCard(icon, title, description, parent);
    // With the card as the connection's context, the callback is released together with it. An
    // empty callback is allowed and makes the click do nothing.
    QObject::connect(card, &AppChoiceCard::clicked, card, [onTap = std::move(onTap)] {
        if (onTap)
            onTap();
    });
    return card;
}

} // namespace oravela
