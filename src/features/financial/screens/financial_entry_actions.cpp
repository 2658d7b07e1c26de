/*
 * Carries out what the user does to financial entries from a page: creating, editing, paying,
 * linking, changing status and deleting. An action checks the entry and permissions, opens a
 * dialog or sends a request, and then has the page load itself again through m_reload instead of
 * patching its rows. The page's lists are read through m_data when needed. Three pieces of state
 * outlast a call: m_writing holds the ids being written, m_receiving marks a receipt under way,
 * and m_reloadOnReturn asks for a reload when the page is shown again. menuItems and runMenuAction
 * share the string values that name the menu's actions.
 */
#include "features/financial/screens/financial_entry_actions.h"

#include "core/api/financial/financial_api.h"
#include "core/api/financial_register/financial_register_api.h"
#include "core/api/financial_report/financial_report_api.h"
#include "core/api/request_failure.h"
#include "core/api/treatment_plan/treatment_plan_api.h"
#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/diagnostics/error_message.h"
#include "core/diagnostics/unexpected_error.h"
#include "core/navigation/permissions.h"
#include "core/routing/app_router.h"
#include "core/state/provider_scope.h"
#include "core/time/service_instant.h"
#include "core/utils/money_text.h"
#include "core/widgets/dialogs/app_choice_dialog.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/confirmed_write.h"
#include "core/widgets/files/safe_file_picker.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/scope/unit_write_prompt.h"
#include "domain/financial/financial_entry.h"
#include "features/financial/expense_dialogs.h"
#include "features/financial/financial_entry_dialogs.h"
#include "features/financial/models/entry_form_rules.h"
#include "features/financial/widgets/card_machine_dialog.h"
#include "features/financial/widgets/document_scan_dialog.h"
#include "features/financial/widgets/financial_categories_manager.h"
#include "features/payment_account/charge_patient.h"
#include "features/payment_account/pay_bill.h"
#include "features/revenue/revenue_creation_flow.h"

#include <QEvent>
#include <QJsonObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>

#include <exception>

namespace oravela {

namespace {

// Ids go into route paths, where a raw slash would split a segment: "a/b" becomes "a%2Fb". The
// encoded bytes are plain ASCII, so reading them as Latin-1 loses nothing.
QString entryActionEncoded(const QString& id) { return QString::fromLatin1(QUrl::toPercentEncoding(id)); }

// Accepts a non-empty string and nothing else. A null, a number or "" gives none, and the callers
// then treat the entry as not belonging to a plan or budget.
std::optional<QString> entryActionTextId(const QJsonObject& entry, QStringView key)
{
    const QJsonValue value = entry.value(key);
    if (!value.isString() || value.toString().isEmpty())
        return std::nullopt;
    return value.toString();
}

// Reads the user at the moment of the call, so the answer follows the current sign-in and not the
// one the page was opened with.
bool entryActionUserMay(const QString& module, const QString& action)
{
    return canTenantAction(readProvider(authProvider).user(), module, action);
}

// Why an entry cannot be deleted here; none when it can.
std::optional<QString> entryDeleteRefusal(const QJsonObject& entry)
{
    // The plan is tested first: an instalment whose session is also completed gets the explanation
    // about the plan, which is where its payment is changed.
    if (entryActionTextId(entry, u"treatment_plan_id"))
        return QStringLiteral(
            "Esta cobrança é uma parcela de um plano de acompanhamento. Mude o pagamento no próprio plano ou dê a "
            "sessão como executada, com o desconto que precisar (pode ser 100%).");
    if (readText(readMap(entry, u"appointment"), u"status") == u"completed")
        return QStringLiteral("Este serviço já foi executado, então a cobrança fica no histórico. Se não vai "
                              "receber, registre o recebimento com 100% de desconto.");
    return std::nullopt;
}

FinancialEntryInputs entryPrefillFromScan(const QJsonObject& extracted)
{
    FinancialEntryInputs inputs;
    // A kind other than exactly "income", or a missing one, is taken as an expense.
    inputs.type = readText(extracted, u"kind") == u"income" ? QStringLiteral("income") : QStringLiteral("expense");
    // An amount that is not a JSON number, such as the text "1200", is ignored and the field keeps
    // its default.
    if (const QJsonValue cents = extracted.value(u"amount_cents"); cents.isDouble())
        inputs.initialAmountCents = roundedCents(cents.toDouble());
    inputs.initialDueDate = parseServiceDate(extracted.value(u"due_date"));
    inputs.initialDescription = readText(extracted, u"description");
    inputs.initialSupplier = readText(extracted, u"supplier");
    return inputs;
}

// Writes whose answer the page does not read: it loads itself again after them.
QCoro::Task<> entryStatusWrite(QString id, QString status)
{
    // The body carries the status alone. The parameters are taken by value so that they live in
    // the coroutine's frame, since the request may outlast the strings of the caller.
    const QJsonObject body { { QStringLiteral("status"), status } };
    auto writing = readProvider(financialApiProvider).updateFinancialEntry(id, body);
    co_await std::move(writing);
}

QCoro::Task<> entryPlanLink(QString planId, QStringList appointments)
{
    auto linking = readProvider(treatmentPlanApiProvider).linkAppointmentsToPlan(planId, appointments);
    co_await std::move(linking);
}

} // namespace

// The page is the parent, so this object is destroyed with it; that is what lets the callbacks
// here use m_page and this while the page lives.
FinancialEntryActions::FinancialEntryActions(
    QWidget* page, FinancialPaymentHooks hooks, PageData data, std::function<void()> reload)
    : QObject(page)
    , m_page(page)
    , m_hooks(std::move(hooks))
    , m_data(std::move(data))
    , m_reload(std::move(reload))
{
    // Without this filter the page's Show event would not reach eventFilter, and a return from an
    // editor would leave old rows on screen.
    page->installEventFilter(this);
}

bool FinancialEntryActions::eventFilter(QObject* watched, QEvent* event)
{
    // Back from the plan or budget editor: what was changed there shows here.
    if (watched == m_page && event->type() == QEvent::Show && m_reloadOnReturn) {
        // Cleared before the reload, so another Show event, even one raised while reloading, does
        // not load the page a second time.
        m_reloadOnReturn = false;
        m_reload();
    }
    // The event is passed on and not consumed, so the page still handles its own Show.
    return QObject::eventFilter(watched, event);
}

JsonList FinancialEntryActions::categoriesOf(const QString& type) const
{
    JsonList ofType;
    for (const QJsonObject& category : m_data().categories) {
        if (readText(category, u"type") == type)
            ofType.append(category);
    }
    return ofType;
}

// The delete right is read when this object is built and kept in the callback. The callback holds
// a guarded page pointer and a copy of the reload function instead of this, because a form may
// keep it for as long as it is open.
FinancialCategoryManage FinancialEntryActions::categoryManage() const
{
    const UserMap& user = readProvider(authProvider).user();
    const bool canDelete = canTenantAction(user, QStringLiteral("financial"), QStringLiteral("delete"));
    return FinancialCategoryManage {
        [canDelete, page = QPointer<QWidget>(m_page), reload = m_reload](
            QWidget* over) { return manageCategories(over, canDelete, page, reload); },
        hasTenantPermission(user, QStringLiteral("financial.write")),
    };
}

// Runs without an instance of this class and takes the guarded pointer and the reload function by
// value, so they stay in the coroutine's frame while the manager is open.
QCoro::Task<JsonList> FinancialEntryActions::manageCategories(
    QWidget* over, bool canDelete, QPointer<QWidget> page, std::function<void()> reload)
{
    auto managing = showFinancialCategoriesManager(over, canDelete);
    co_await std::move(managing);
    // The page shows the changed categories too, as after any change of them.
    if (page)
        reload();
    // Asked of the service again, since the reload just started need not have refreshed the page's
    // data yet. This also runs when the page is gone, so the caller still gets its list.
    auto reading = readProvider(financialRegisterApiProvider).getFinancialCategories();
    co_return co_await std::move(reading);
}

// Asks for the direction first, because the two paths differ: an expense goes on to
// chooseExpenseWay, income to the revenue flow. A dismissed choice does nothing.
void FinancialEntryActions::startNew()
{
    const QList<AppChoiceOption> options {
        { QStringLiteral("income"), AppIconKind::add, QStringLiteral("Receita"),
            QStringLiteral("Plano de acompanhamento ou serviço avulso") },
        { QStringLiteral("expense"), AppIconKind::add, QStringLiteral("Despesa"),
            QStringLiteral("Conta, boleto, insumo ou honorário") },
    };
    whileAlive(m_page,
        showAppChoiceDialog(m_page, options, QStringLiteral("Escolha entre uma entrada e uma saída de dinheiro."),
            QStringLiteral("O que você quer lançar?")),
        [this](std::optional<QVariant> choice) {
            if (!choice)
                return;
            if (choice->toString() == u"expense") {
                chooseExpenseWay();
                return;
            }
            startRevenueFlow();
        });
}

// The unit is settled before the flow starts, so nothing is filled in for a write that will not be
// allowed. The outcome is told in each case, but the page reloads just when something was stored,
// which may also be so for a flow that did not finish.
void FinancialEntryActions::startRevenueFlow()
{
    whileAlive(m_page, promptUnitSelectionForWrite(m_page, QStringLiteral("criar uma receita")), [this](bool allowed) {
        if (!allowed)
            return;
        whileAlive(m_page, startRevenueCreationFlow(m_page), [this](RevenueOutcome outcome) {
            tellRevenueOutcome(m_page, outcome);
            if (revenueStoredSomething(outcome))
                m_reload();
        });
    });
}

void FinancialEntryActions::chooseExpenseWay()
{
    const QList<AppChoiceOption> options {
        { QStringLiteral("manual"), AppIconKind::description, QStringLiteral("Preencher à mão"),
            QStringLiteral("Você digita valor, vencimento e categoria") },
        { QStringLiteral("scan"), AppIconKind::image, QStringLiteral("Lançar por foto ou PDF"),
            QStringLiteral("A IA lê o documento e preenche para você") },
    };
    whileAlive(m_page,
        showAppChoiceDialog(m_page, options, QStringLiteral("A leitura automática entende boleto, nota e recibo."),
            QStringLiteral("Como quer lançar a despesa?")),
        [this](std::optional<QVariant> choice) {
            if (!choice)
                return;
            if (choice->toString() == u"scan") {
                scanDocument();
                return;
            }
            // Typing by hand starts from the default inputs with the type set; a scan reaches the
            // same openNewEntry with more of them filled in.
            FinancialEntryInputs inputs;
            inputs.type = QStringLiteral("expense");
            openNewEntry(inputs);
        });
}

void FinancialEntryActions::scanDocument()
{
    const FilePickOptions options { false, { "png", "jpg", "jpeg", "webp", "gif", "pdf" } };
    whileAlive(m_page, readProvider(filePickerProvider).pickFiles(m_page, options),
        [this](std::optional<QList<ChosenFile>> files) {
            // A cancelled choice, an empty list and a first file without bytes all end here,
            // before a reading is started.
            if (!files || files->isEmpty() || files->first().bytes.isEmpty())
                return;
            const ChosenFile file = files->first();
            // The reading stores nothing here: what was extracted prefills a form through
            // openNewEntry, and no result opens no form.
            whileAlive(m_page, readDocumentWithProgress(m_page, PickedFile { file.bytes, file.name }),
                [this](std::optional<QJsonObject> extracted) {
                    if (extracted)
                        openNewEntry(entryPrefillFromScan(*extracted));
                });
        });
}

// Common way in for typed and scanned entries. The unit is asked for before a form opens. startNew
// sends chosen income to the revenue flow, so among these actions the income dialog below is
// reached by a scan read as income.
void FinancialEntryActions::openNewEntry(FinancialEntryInputs inputs)
{
    whileAlive(m_page, promptUnitSelectionForWrite(m_page, QStringLiteral("criar um lançamento")),
        [this, inputs = std::move(inputs)](bool allowed) mutable {
            if (!allowed)
                return;
            // Expenses leave before the category check, so their form opens even with an empty
            // category list; it is given categoryManage to work with.
            if (inputs.type == u"expense") {
                openExpenseForm(inputs);
                return;
            }
            // Tests the categories of this type, not the whole list: with expense categories
            // alone, income stops at the notice.
            if (categoriesOf(inputs.type).isEmpty()) {
                AppNotice::info(m_page, QStringLiteral("Cadastre uma categoria primeiro."));
                return;
            }
            // One copy of the page's data, so the categories and the members handed to the dialog
            // come from the same reading.
            const FinancialPageData page = m_data();
            inputs.categories = page.categories;
            inputs.members = page.members;
            inputs.manage = categoryManage();
            inputs.canReceiveNow = canReceive();
            whileAlive(
                m_page, showFinancialEntryDialog(m_page, inputs), [this](std::optional<FinancialEntryOutcome> outcome) {
                    if (!outcome)
                        return;
                    // Reloaded before the payment starts: the entry is already stored and has to
                    // show even if the payment is then given up. A payment is opened just when it
                    // was asked for and the dialog returned an entry to pay.
                    m_reload();
                    if (outcome->payNow && !outcome->entry.isEmpty())
                        takePayment(outcome->entry);
                });
        });
}

// Moves the prefill into the expense form's own inputs. The type is not carried over, since this
// form gets expense categories alone.
void FinancialEntryActions::openExpenseForm(const FinancialEntryInputs& prefill)
{
    ExpenseFormInputs inputs;
    inputs.categories = categoriesOf(QStringLiteral("expense"));
    inputs.manage = categoryManage();
    inputs.initialAmountCents = prefill.initialAmountCents;
    inputs.initialDescription = prefill.initialDescription;
    inputs.initialDueDate = prefill.initialDueDate;
    inputs.initialSupplier = prefill.initialSupplier;
    whileAlive(m_page, showExpenseFormDialog(m_page, inputs), [this](std::optional<ExpenseFormOutcome> outcome) {
        if (!outcome)
            return;
        m_reload();
        if (outcome->payNow && !outcome->entry.isEmpty())
            payExpense(outcome->entry);
    });
}

// Picks the editor by where the charge comes from: its plan, then its budget, then the expense
// form or the entry dialog by direction. The order matters, because a plan or budget charge must
// be changed at its source and not as a loose entry. Without an id or without categories on the
// page, nothing opens.
void FinancialEntryActions::edit(const QJsonObject& entry)
{
    if (!financialEntryId(entry) || m_data().categories.isEmpty())
        return;
    if (const std::optional<QString> plan = entryActionTextId(entry, u"treatment_plan_id")) {
        if (!entryActionUserMay(QStringLiteral("treatment_plans"), QStringLiteral("update"))) {
            AppNotice::info(m_page,
                QStringLiteral("Esta cobrança é de um plano de acompanhamento: para mudá-la é "
                               "preciso permissão para editar o plano."));
            return;
        }
        openOver(QStringLiteral("/planos/%1/editar?template=false&open=pagamento").arg(entryActionEncoded(*plan)));
        return;
    }
    const std::optional<QString> budget = entryActionTextId(entry, u"budget_id");
    const std::optional<QString> patient = entryActionTextId(entry, u"patient_id");
    // The route needs both ids, so a budget charge without a patient id falls through to the forms
    // below.
    if (budget && patient) {
        // Both ids are filled in by one arg call. With two chained calls, the "%2" inside an
        // encoded "a%2Fb" would be taken for the second place marker and the route would be
        // broken.
        openOver(QStringLiteral("/pacientes/%1/orcamentos/%2/editar?step=pagamento")
                     .arg(entryActionEncoded(*patient), entryActionEncoded(*budget)));
        return;
    }
    if (!isIncomeEntry(entry)) {
        ExpenseFormInputs inputs;
        inputs.categories = categoriesOf(QStringLiteral("expense"));
        inputs.manage = categoryManage();
        inputs.entry = entry;
        whileAlive(m_page, showExpenseFormDialog(m_page, inputs), [this](std::optional<ExpenseFormOutcome> outcome) {
            if (outcome)
                m_reload();
        });
        return;
    }
    FinancialEntryInputs inputs;
    inputs.categories = m_data().categories;
    inputs.members = m_data().members;
    inputs.manage = categoryManage();
    inputs.entry = entry;
    whileAlive(m_page, showFinancialEntryDialog(m_page, inputs), [this](std::optional<FinancialEntryOutcome> outcome) {
        if (outcome)
            m_reload();
    });
}

void FinancialEntryActions::openOver(const QString& path)
{
    // Set before the push, so the flag is already up whenever the page's next Show event arrives.
    m_reloadOnReturn = true;
    readProvider(appRouterProvider).push(path);
}

// Shared by the rows and by the "pay now" of a new entry. A hidden value stops both directions
// first, with its reason. Expenses go to their own dialog, while income needs an id and the right
// to receive, and otherwise does nothing.
void FinancialEntryActions::takePayment(const QJsonObject& entry)
{
    if (const std::optional<QString> reason = hiddenValuePaymentReason(entry)) {
        AppNotice::info(m_page, *reason);
        return;
    }
    if (!isIncomeEntry(entry)) {
        payExpense(entry);
        return;
    }
    if (const std::optional<QString> id = financialEntryId(entry); id && canReceive())
        receiveIncome(*id);
}

void FinancialEntryActions::chargePatient(const QJsonObject& entry)
{
    whileAlive(m_page, showChargePatientDialog(m_page, ChargePatientInputs::ofEntry(entry, true)),
        [this](std::optional<bool> changed) {
            // An empty answer is not equal to true, so closing the dialog without a result and an
            // answer of false both leave the page as it is.
            if (changed == true)
                m_reload();
        });
}

void FinancialEntryActions::payExpense(const QJsonObject& entry)
{
    whileAlive(m_page, showPayExpenseDialog(m_page, entry), [this](bool paid) {
        if (paid)
            m_reload();
    });
}

void FinancialEntryActions::payBill(const QJsonObject& entry)
{
    // A payment whose answer was lost may still settle the entry: the page shows what the service holds.
    const auto reload = [page = QPointer<QWidget>(m_page), reload = m_reload] {
        // Captures a guarded page pointer and a copy of the reload function, not this: the dialog
        // may call it later, and with the page gone it does nothing.
        if (page)
            reload();
    };
    whileAlive(m_page,
        showPayBillDialog(m_page, readOptionalText(entry, u"description"), financialEntryId(entry), reload),
        [this](std::optional<bool> paid) {
            if (paid == true)
                m_reload();
        });
}

void FinancialEntryActions::receiveIncome(const QString& id)
{
    // A click while the receivable is read would open a second payment of it over the first.
    if (m_receiving)
        return;
    // Set before the request goes out and cleared by the dialog's answer or by receiveFailed. A
    // path that forgot to clear it would make later clicks on receivables do nothing.
    m_receiving = true;
    // The dialog works on the receivable as stored now, not on the row's copy.
    whileAlive(
        m_page, readProvider(financialApiProvider).getFinancialEntry(id),
        [this](QJsonObject fresh) {
            FinancialReceiveExtras extras { m_data().cardMachines, {} };
            // The bank accounts are copied as the page holds them when the payment opens, so
            // registering a machine from the dialog does not depend on this object.
            extras.manageMachines = [page = QPointer<QWidget>(m_page), accounts = m_data().bankAccounts] {
                return registerCardMachine(page, accounts);
            };
            // The dialog's failures need their own handler as well as the reading's. Both lead to
            // receiveFailed, so m_receiving is released whichever step fails.
            whileAlive(
                m_page, m_hooks.receivePayment(m_page, fresh, extras),
                [this](bool received) {
                    // Cleared for a refused payment too, so the same receivable can be opened
                    // again at once.
                    m_receiving = false;
                    if (received)
                        m_reload();
                },
                [this](std::exception_ptr error) { receiveFailed(error); });
        },
        [this](std::exception_ptr error) { receiveFailed(error); });
}

void FinancialEntryActions::receiveFailed(std::exception_ptr error)
{
    // Released first, so a new attempt is possible whatever the reporting below does.
    m_receiving = false;
    // A failure that is not a request's is reported as unexpected in addition to the notice; a
    // failed request is told to the user alone.
    if (!isRequestFailure(error))
        reportUnexpectedError(error);
    // A payment dialog that failed is told as a failed reading is: the user sees why nothing opened.
    AppNotice::info(m_page, requestFailureNotice(QStringLiteral("Erro ao carregar o recebimento"), error));
}

QCoro::Task<> FinancialEntryActions::registerCardMachine(QPointer<QWidget> page, JsonList bankAccounts)
{
    // The page may have gone between the payment opening and this call, and the dialog needs it as
    // its parent.
    if (!page)
        co_return;
    auto registering = showCardMachineDialog(page, std::nullopt, bankAccounts);
    co_await std::move(registering);
}

// Builds the row's menu from the entry's direction, whether it is settled and which hooks the page
// supplied. The second text of an item is the value runMenuAction compares with, so the two must
// change together.
QList<ScheduleMenuItem> FinancialEntryActions::menuItems(const QJsonObject& entry) const
{
    QList<ScheduleMenuItem> items;
    const bool income = isIncomeEntry(entry);
    const bool settled = isSettledEntry(entry);
    // A recorded receipt rules out the plain status change: toggleStatus refuses such an entry
    // too. When the hooks are absent or refuse, neither choice is listed.
    if (entryHasRecordedReceipt(entry)) {
        // A recorded receipt is undone in its own dialog, with a reason, by whom the permissions allow.
        if (m_hooks.reverseReceipt && m_hooks.mayReverseReceipt && m_hooks.mayReverseReceipt(entry))
            items.append({ income ? QStringLiteral("Desfazer o recebimento (volta a ficar em aberto)")
                                  : QStringLiteral("Desfazer o pagamento (volta a ficar em aberto)"),
                QStringLiteral("reverse_receipt") });
    } else {
        // The wording names what the click will do: an open receivable offers "Marcar como
        // recebido", a settled expense "Desfazer o pagamento". Both send the same toggle_status
        // value.
        QString text;
        if (settled)
            text = income ? QStringLiteral("Desfazer o recebimento (volta a ficar em aberto)")
                          : QStringLiteral("Desfazer o pagamento (volta a ficar em aberto)");
        else
            text = income ? QStringLiteral("Marcar como recebido") : QStringLiteral("Marcar como pago");
        items.append({ text, QStringLiteral("toggle_status") });
    }
    if (income && settled && m_hooks.emitNfse && financialEntryId(entry))
        items.append({ QStringLiteral("Emitir NFS-e"), QStringLiteral("emit_nfse") });
    if (!income && !settled)
        items.append({ QStringLiteral("Pagar boleto com o saldo"), QStringLiteral("pay_bill") });
    // Having a recorded receipt is tested apart from being settled, so an expense still open but
    // with a receipt is not offered cancelling.
    if (!income && !settled && financialEntryStatus(entry) != u"cancelled" && !entryHasRecordedReceipt(entry))
        items.append({ QStringLiteral("Cancelar lançamento"), QStringLiteral("cancel_entry") });
    return items;
}

// Dispatches the values menuItems hands out. The hooks are tested again before use, and an unknown
// value does nothing. Issuing the NFS-e ignores its answer and does not reload, while undoing a
// receipt reloads when it was done.
void FinancialEntryActions::runMenuAction(const QJsonObject& entry, const QString& value)
{
    if (value == u"toggle_status")
        toggleStatus(entry);
    else if (value == u"pay_bill")
        payBill(entry);
    else if (value == u"cancel_entry")
        cancelEntry(entry);
    else if (value == u"emit_nfse" && m_hooks.emitNfse)
        whileAlive(m_page, m_hooks.emitNfse(m_page, entry), [](bool) {});
    else if (value == u"reverse_receipt" && m_hooks.reverseReceipt)
        whileAlive(m_page, m_hooks.reverseReceipt(m_page, entry), [this](bool undone) {
            if (undone)
                m_reload();
        });
}

void FinancialEntryActions::linkToPlan(const QJsonObject& entry)
{
    const QJsonObject plan = readMap(entry, u"linkable_plan");
    const std::optional<QString> planId = jsonIdAsString(plan.value(u"id"));
    const std::optional<QString> appointment = jsonIdAsString(entry.value(u"appointment_id"));
    // Linking needs the plan as an object, its id and a non-empty appointment id, because the
    // request names the plan and the appointment, not the entry.
    if (!entry.value(u"linkable_plan").isObject() || !planId || !appointment || appointment->isEmpty())
        return;
    const QString status = financialEntryStatus(entry);
    // Decides the last sentence of the question: money already received, in whole or in part, is
    // announced as counting towards the plan, while an open charge is announced as replaced by it.
    const bool paidPart = status == u"paid" || status == u"partial";
    const QString description = readText(entry, u"description");
    const QString title = readText(plan, u"title");
    // One arg call fills the three places, so a description or title that itself contains "%2" or
    // "%3" appears as written.
    const QString message
        = QStringLiteral("\"%1\" entra no plano \"%2\" como sessão já feita, na data do atendimento.\n\n%3")
              .arg(description.isEmpty() ? QStringLiteral("Atendimento") : description, title,
                  paidPart ? QStringLiteral("O valor já pago passa a contar como parte paga do plano.")
                           : QStringLiteral("A cobrança avulsa sai: quem cobra agora é o plano."));
    ConfirmOptions options { QStringLiteral("Vincular ao plano"), message, QStringLiteral("Vincular") };
    const QStringList appointments { *appointment };
    // Keyed by the entry's id, or by the appointment's when the entry has none. Status changes,
    // cancelling and deleting use the same set, so writes to one entry meet under one key.
    confirmThenWriteOnce(m_page, m_writing, financialEntryId(entry).value_or(*appointment),
        { options, [planId = *planId, appointments] { return entryPlanLink(planId, appointments); },
            [this, title] {
                changed(QStringLiteral("Vinculado ao plano \"%1\".").arg(title));
                emit linkedToPlan();
            },
            [this](std::exception_ptr error) { tellFailure(QStringLiteral("Erro ao vincular ao plano"), error); },
            [this] {
                // Gives no success notice, but reloads and signals as the success callback does,
                // so listeners read the plan again here too.
                m_reload();
                emit linkedToPlan();
            } });
}

void FinancialEntryActions::toggleStatus(const QJsonObject& entry)
{
    const std::optional<QString> id = financialEntryId(entry);
    // Repeats the menu's rule for other callers: an entry with a recorded receipt is undone
    // through reverseReceipt, with its reason, and not by a bare status write.
    if (!id || entryHasRecordedReceipt(entry))
        return;
    const bool settled = isSettledEntry(entry);
    // Names the state being entered, not the current one: a settled entry becomes "pendente", open
    // income "recebido", an open expense "pago". The service gets "pending" or "paid" for both
    // directions.
    const QString word = settled ? QStringLiteral("pendente")
        : isIncomeEntry(entry)   ? QStringLiteral("recebido")
                                 : QStringLiteral("pago");
    writeStatus(*id, settled ? QStringLiteral("pending") : QStringLiteral("paid"),
        QStringLiteral("Marcado como %1.").arg(word), QStringLiteral("Erro ao atualizar status"));
}

void FinancialEntryActions::cancelEntry(const QJsonObject& entry)
{
    const std::optional<QString> id = financialEntryId(entry);
    if (!id)
        return;
    ConfirmOptions options { QStringLiteral("Cancelar lançamento"),
        QStringLiteral("O lançamento \"%1\" fica como Cancelado: sai das contas em aberto e não entra no caixa.")
            .arg(readText(entry, u"description")),
        QStringLiteral("Cancelar lançamento"), QStringLiteral("Voltar") };
    // The closure keeps its own copy of the id, since the optional it comes from is gone by the
    // time the user confirms. The write is the same entryStatusWrite the toggle uses.
    confirmThenWriteOnce(m_page, m_writing, *id,
        { options, [id = *id] { return entryStatusWrite(id, QStringLiteral("cancelled")); },
            [this] { changed(QStringLiteral("Lançamento cancelado.")); },
            [this](std::exception_ptr error) { tellFailure(QStringLiteral("Erro ao cancelar"), error); },
            [this] { m_reload(); } });
}

void FinancialEntryActions::writeStatus(
    const QString& id, const QString& status, const QString& done, const QString& failure)
{
    // Asked nothing: a second press while the first travels would only send the same again.
    if (m_writing.contains(id))
        return;
    // Entered before the request starts, so a second press already finds the id. Both callbacks
    // must take it out again, or the entry's status could not be changed until this object is made
    // anew.
    m_writing.insert(id);
    whileAlive(
        m_page, entryStatusWrite(id, status),
        [this, id, done] {
            m_writing.remove(id);
            changed(done);
        },
        [this, id, failure](std::exception_ptr error) {
            m_writing.remove(id);
            tellFailure(failure, error);
            // Done or not, the page shows what the service now holds.
            if (isOutcomeUnknown(error))
                m_reload();
        });
}

// Shared ending of the writes that succeeded: the notice comes first, then the reload that brings
// the new state.
void FinancialEntryActions::changed(const QString& done)
{
    AppNotice::info(m_page, done);
    m_reload();
}

void FinancialEntryActions::tellFailure(const QString& context, std::exception_ptr error)
{
    AppNotice::error(m_page, errorNotice(context, error));
}

// Asks in a fixed order: whether the entry may be deleted, whether the user may delete the
// appointment that goes with it, and last whether they are sure. An entry without an id does
// nothing.
void FinancialEntryActions::confirmDelete(const QJsonObject& entry)
{
    const std::optional<QString> id = financialEntryId(entry);
    if (!id)
        return;
    if (const std::optional<QString> refusal = entryDeleteRefusal(entry)) {
        // Explains the refusal in a dialog whose answer is ignored, so no path from here reaches
        // the deletion.
        ConfirmOptions options { QStringLiteral("Não dá para excluir"), *refusal, QStringLiteral("Entendi"), {} };
        whileAlive(m_page, confirmAction(m_page, options), [](bool) {});
        return;
    }
    const QJsonObject appointment = readMap(entry, u"appointment");
    // Tests the raw value, so an appointment object without a readable start still counts: the
    // permission is asked for and the warning shown, just without a date.
    const bool hasAppointment = entry.value(u"appointment").isObject();
    const std::optional<QDate> start = serviceClinicDay(appointment.value(u"starts_at"));
    // Begins with its own space, so the sentences read correctly with the date and also when it is
    // empty.
    const QString on = start ? QStringLiteral(" de ") + financialDateText(*start) : QString();
    // Deleting the charge removes its appointment too, so the right to delete in the agenda is
    // required here and not just hinted at in the question.
    if (hasAppointment && !entryActionUserMay(QStringLiteral("agenda"), QStringLiteral("delete"))) {
        AppNotice::info(m_page,
            QStringLiteral("Excluir esta cobrança apaga também o agendamento%1, e você não tem "
                           "permissão para excluir agendamentos.")
                .arg(on));
        return;
    }
    QString message = QStringLiteral("Deseja excluir o lançamento \"%1\"? Esta ação não pode ser desfeita.")
                          .arg(readText(entry, u"description"));
    // Formatted on its own and then appended, so a "%1" typed in the description is not replaced
    // by the appointment's date.
    if (hasAppointment)
        message += QStringLiteral("\n\nIsto vai excluir TAMBÉM o agendamento%1.").arg(on);
    ConfirmOptions options { QStringLiteral("Excluir lançamento"), message, QStringLiteral("Excluir") };
    options.destructive = true;
    // Reuses the entry's id as the key in m_writing, which writeStatus also consults before
    // sending a status change for the same entry.
    confirmThenWriteOnce(m_page, m_writing, *id,
        { options, [id = *id] { return readProvider(financialApiProvider).deleteFinancialEntry(id); },
            [this] { changed(QStringLiteral("Lançamento excluído.")); },
            [this](std::exception_ptr error) { tellFailure(QStringLiteral("Erro ao excluir lançamento"), error); },
            [this] { m_reload(); } });
}

} // namespace oravela

#include "moc_financial_entry_actions.cpp"
