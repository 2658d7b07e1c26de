/*
 * Runs the actions a user can start on a patient's entries: paying, charging, viewing receipts,
 * reversing and deleting. `run` maps an action key to a coroutine that opens a dialog or calls the
 * service, then asks the panel to reload through `m_hooks` when something changed or may have
 * changed. Flows that read before their dialog opens share the `m_opening` guard through
 * `openOnce`, while deletions are guarded per entry by `m_deleting`. The data on screen belongs to
 * the panel and is read through `shown`, which may give null.
 */
#include "features/patient_financial/widgets/patient_entry_actions.h"

#include "core/api/financial/financial_api.h"
#include "core/api/financial_register/financial_register_api.h"
#include "core/async/while_alive.h"
#include "core/desktop/service_link.h"
#include "core/diagnostics/error_message.h"
#include "core/diagnostics/unexpected_error.h"
#include "core/state/provider_scope.h"
#include "core/utils/money_text.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/notices/app_notice.h"
#include "domain/financial/financial_entry.h"
#include "domain/financial/patient_entry_status.h"
#include "features/patient_financial/models/patient_financial_rules.h"
#include "features/patient_financial/register_financial_payment.h"
#include "features/patient_financial/services/patient_financial_loader.h"
#include "features/patient_financial/widgets/charge_appointment_dialog.h"
#include "features/patient_financial/widgets/entry_payments_dialog.h"
#include "features/payment_account/charge_patient.h"
#include "features/payments/patient_receipt.h"
#include "features/payments/receive_patient_payment_dialog.h"
#include "features/payments/reverse_receipt_dialog.h"

#include <QPointer>
#include <QWidget>

namespace oravela {

// The host is also the QObject parent, so this object is destroyed with it. A live QPointer to
// this object therefore also tells the coroutines that `m_host` can be used.
PatientEntryActions::PatientEntryActions(QWidget* host, PatientEntryActionsHost hooks)
    : QObject(host)
    , m_host(host)
    , m_hooks(std::move(hooks))
{
}

void PatientEntryActions::receivePayment()
{
    openOnce([this] { return receive(); });
}

void PatientEntryActions::chargeAppointment(const QJsonObject& appointment)
{
    openOnce([this, appointment] { return charge(appointment); });
}

// The flag is cleared on success and on error alike; missing one of them would block these actions
// for good. The flows await their dialogs, so the guard lasts until the dialog is closed and not
// just until it opens. It is shared: an open history also holds back a payment or a charge.
void PatientEntryActions::openOnce(const std::function<QCoro::Task<>()>& flow)
{
    // A payment, a charge or a history reads before its dialog opens: a second press meanwhile would open
    // another.
    if (m_opening)
        return;
    m_opening = true;
    whileAlive(
        this, flow(), [this] { m_opening = false; },
        [this](std::exception_ptr error) {
            m_opening = false;
            reportUnexpectedError(error);
        });
}

// Without loaded data the answer is false. The call needs its namespace because this method's name
// hides the free function.
bool PatientEntryActions::pricesHidden() const
{
    const PatientFinancialData* shown = m_hooks.shown();
    return shown && oravela::pricesHidden(shown->summary);
}

JsonList PatientEntryActions::shownBudgets() const
{
    const PatientFinancialData* shown = m_hooks.shown();
    return shown ? shown->budgets : JsonList();
}

// An unknown key does nothing. Reversing and deleting stay outside `openOnce`, so they do not wait
// for another flow to end; a delete is ignored here while its entry's id is in `m_deleting`.
void PatientEntryActions::run(const QJsonObject& entry, const QString& key)
{
    if (key == u"pay" || key == u"attach-receipt" || key == u"attach-another")
        openOnce([this, entry] { return registerPayment(entry); });
    else if (key == u"charge")
        openOnce([this, entry] { return chargeEntry(entry); });
    else if (key == u"view-receipts" || key == u"no-receipts")
        openReceipt(entry, key == u"view-receipts");
    else if (key == u"view-receipt" || key == u"history")
        showPayments(entry, key == u"view-receipt");
    else if (key == u"reverse")
        whileAlive(this, reverseReceipt(entry), [] {});
    else if (key == u"delete" && !m_deleting.contains(financialEntryId(entry).value_or(QString())))
        whileAlive(this, deleteEntry(entry), [] {});
}

// Tries three sources in order: the entry's own link if the key allows viewing, then the receipts
// kept with its payments, then a notice that there are none. A link that fails to open ends in an
// error and does not fall through to the list.
void PatientEntryActions::openReceipt(const QJsonObject& entry, bool viewable)
{
    const QString address = readText(entry, u"receipt_url");
    if (viewable && !address.isEmpty()) {
        if (!openServiceLink(address))
            AppNotice::error(m_host, QStringLiteral("Não foi possível abrir o comprovante."));
        return;
    }
    if (entry.value(u"has_receipts").toBool()) {
        // The list opens as a receipt only when the entry counts as paid today; otherwise it opens
        // as a history.
        showPayments(entry, effectiveEntryStatus(entry, financialToday()) == u"paid");
        return;
    }
    AppNotice::info(m_host, QStringLiteral("Nenhum comprovante foi anexado a este pagamento."));
}

// The reference and the price setting are worked out at the press and copied into the flow, so a
// reload of the panel meanwhile does not affect them.
void PatientEntryActions::showPayments(const QJsonObject& entry, bool receiptView)
{
    const QString reference = entryReference(entry, shownBudgets());
    const bool hidden = pricesHidden();
    openOnce([this, entry, reference, receiptView, hidden] {
        return showEntryPayments(m_host, entry, reference, receiptView, hidden);
    });
}

QCoro::Task<> PatientEntryActions::registerPayment(QJsonObject entry)
{
    const QPointer<PatientEntryActions> alive(this);
    auto task = showRegisterFinancialPaymentDialog(m_host, entry);
    const bool paid = co_await std::move(task);
    if (alive && paid)
        m_hooks.reload(false);
}

// The entries are copied before the wait, so the flow does not hold the panel's pointer while a
// dialog is open.
QCoro::Task<> PatientEntryActions::receive()
{
    const QPointer<PatientEntryActions> alive(this);
    const PatientFinancialData* shown = m_hooks.shown();
    const JsonList entries = shown ? shown->entries : JsonList();
    // The dialog calls this at a time of its own choosing, so it carries a QPointer instead of a
    // bare `this`, and printing is skipped once this object is gone.
    const auto print = [alive, host = m_host](const QString& entryId) {
        if (alive)
            whileAlive(alive.data(), printPatientReceiptAfterPayment(host, entryId), [] {});
    };
    auto task = showReceivePatientPaymentDialog(m_host, m_hooks.patientId(), entries, print);
    const bool received = co_await std::move(task);
    if (alive && received)
        m_hooks.reload(true);
}

// Loads the categories, lets the dialog post the charge, then optionally goes on to payment or
// sending. An appointment without an id is ignored, and a failed category load ends the flow
// before any dialog opens.
QCoro::Task<> PatientEntryActions::charge(QJsonObject appointment)
{
    if (!jsonIdAsString(appointment.value(u"id")))
        co_return;
    const QPointer<PatientEntryActions> alive(this);
    JsonList categories;
    try {
        auto task = readProvider(financialRegisterApiProvider).getFinancialCategories();
        auto awaitedCategories = co_await std::move(task);
        categories = std::move(awaitedCategories);
    } catch (...) {
        if (alive)
            AppNotice::error(
                m_host, errorNotice(QStringLiteral("Erro ao carregar categorias"), std::current_exception()));
        co_return;
    }
    if (!alive)
        co_return;
    // Only categories of type "income" can be chosen for a charge. With none, the user is told to
    // create one, since the dialog would have nothing to offer.
    JsonList income;
    for (const QJsonObject& category : categories)
        if (readText(category, u"type") == u"income")
            income.append(category);
    if (income.isEmpty()) {
        AppNotice::info(m_host,
            QStringLiteral("Cadastre uma categoria de receita no módulo Financeiro antes de lançar cobranças."));
        co_return;
    }
    // Shared with the dialog so that the posted entry and the user's choice can still be read
    // after the dialog has closed.
    const auto outcome = std::make_shared<ChargeOutcome>();
    auto* dialog
        = new ChargeAppointmentDialog(m_host, appointment, income, m_hooks.patientId(), financialToday(), outcome);
    auto dialogTask = runAppDialog(dialog, ChargeAppointmentDialog::dialogKey);
    const std::optional<QVariant> answer = co_await std::move(dialogTask);
    if (!alive)
        co_return;
    // No answer and a false answer both mean the dialog was left without a confirmed charge.
    if (!answer || !answer->toBool()) {
        // Left after a lost answer: the panel read again shows whether the charge was stored.
        if (outcome->answerLost)
            m_hooks.reload(true);
        co_return;
    }
    AppNotice::info(m_host, QStringLiteral("Cobrança lançada."));
    // At most one follow-up runs, and receiving wins if both flags are set. Either needs the
    // posted entry; when it is empty the flow goes straight to the reload.
    if (outcome->receiveNow && !outcome->entry.isEmpty()) {
        auto receiveTask = showRegisterFinancialPaymentDialog(m_host, outcome->entry);
        co_await std::move(receiveTask);
    } else if (outcome->sendCharge && !outcome->entry.isEmpty()) {
        const ChargePatientInputs inputs = ChargePatientInputs::ofEntry(outcome->entry, false);
        auto sendTask = showChargePatientDialog(m_host, inputs);
        co_await std::move(sendTask);
    }
    // The reload does not depend on how the follow-up ended, because the charge itself is already
    // stored.
    if (alive)
        m_hooks.reload(true);
}

// Reloads only on an explicit true; a dialog left without an answer counts as no change.
QCoro::Task<> PatientEntryActions::chargeEntry(QJsonObject entry)
{
    if (!financialEntryId(entry))
        co_return;
    const QPointer<PatientEntryActions> alive(this);
    const ChargePatientInputs inputs = ChargePatientInputs::ofEntry(entry, false);
    auto task = showChargePatientDialog(m_host, inputs);
    const std::optional<bool> changed = co_await std::move(task);
    if (alive && changed.value_or(false))
        m_hooks.reload(true);
}

QCoro::Task<> PatientEntryActions::reverseReceipt(QJsonObject entry)
{
    const QPointer<PatientEntryActions> alive(this);
    auto task = showReverseReceiptDialog(m_host, entry);
    const bool reversed = co_await std::move(task);
    if (alive && reversed)
        m_hooks.reload(false);
}

// Asks first, then deletes. The id enters `m_deleting` only after the confirmation, so cancelling
// leaves nothing to undo.
QCoro::Task<> PatientEntryActions::deleteEntry(QJsonObject entry)
{
    const QPointer<PatientEntryActions> alive(this);
    const JsonList budgets = shownBudgets();
    const ConfirmOptions question { .title = QStringLiteral("Excluir lançamento"),
        .message
        = QStringLiteral("Excluir \"%1\"? Essa ação não pode ser desfeita.").arg(entryReference(entry, budgets)),
        .confirmLabel = QStringLiteral("Excluir"),
        .destructive = true };
    auto confirmTask = confirmAction(m_host, question);
    const bool confirmed = co_await std::move(confirmTask);
    const std::optional<QString> id = financialEntryId(entry);
    // `m_deleting` is tested again because the question was open in between: two questions for one
    // entry could both be confirmed, and only the first may send the deletion.
    if (!alive || !confirmed || !id || m_deleting.contains(*id))
        co_return;
    m_deleting.insert(*id);
    try {
        auto deleteTask = readProvider(financialApiProvider).deleteFinancialEntry(*id);
        co_await std::move(deleteTask);
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (!alive)
            co_return;
        // Released after any failure, so that the user can try the deletion again.
        m_deleting.remove(*id);
        AppNotice::error(m_host, errorNotice(QStringLiteral("Erro ao excluir"), error));
        // A lost answer may have deleted it: the panel read again shows which.
        if (isOutcomeUnknown(error))
            m_hooks.reload(false);
        co_return;
    }
    if (!alive)
        co_return;
    // Kept in m_deleting: the entry is gone, a press before the reload shows it would only be refused.
    m_hooks.reload(false);
    AppNotice::info(m_host, QStringLiteral("Lançamento excluído."));
}

} // namespace oravela

#include "moc_patient_entry_actions.cpp"
