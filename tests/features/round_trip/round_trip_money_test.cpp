// The money forms' round trips: entries, wizards, payments and charges, budgets and plans, invoices,
// insurers and guides, stock and the procedures' catalogue (see form_round_trip.h). A new form is a new entry.

#include "core/api/access_member/access_member_api.h"
#include "core/api/financial/financial_api.h"
#include "core/api/financial_register/financial_register_api.h"
#include "core/async/while_alive.h"
#include "core/state/provider_scope.h"
#include "core/widgets/data/data_table.h"
#include "core/widgets/data/json_record_filter_proxy.h"
#include "core/widgets/data/json_record_model.h"
#include "core/widgets/dialogs/app_choice_dialog.h"
#include "core/widgets/dialogs/app_dialog.h"
#include "core/widgets/dialogs/form_dialog_end.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/fields/app_date_picker.h"
#include "core/widgets/navigation/app_tab_bar.h"
#include "features/budgets/screens/budget_edit_screen.h"
#include "features/budgets/widgets/budget_create_dialog.h"
#include "features/financial/expense_dialogs.h"
#include "features/financial/financial_entry_dialogs.h"
#include "features/financial/widgets/bank_account_dialog.h"
#include "features/financial/widgets/card_machine_dialog.h"
#include "features/financial/widgets/financial_category_dialog.h"
#include "features/fiscal/emit_nfse_dialog.h"
#include "features/fiscal/models/nfse_invoice.h"
#include "features/fiscal/screens/fiscal_screen.h"
#include "features/fiscal/widgets/cancel_nfse_dialog.h"
#include "features/patient_financial/widgets/charge_appointment_dialog.h"
#include "features/patients/widgets/patient_search_dialog.h"
#include "features/payment_account/charge_patient.h"
#include "features/payment_account/outflow_code_dialog.h"
#include "features/payment_account/pay_bill.h"
#include "features/payment_account/widgets/pix_receive_dialog.h"
#include "features/payment_account/widgets/withdraw_dialog.h"
#include "features/payment_settings/widgets/account_name_dialog.h"
#include "features/payment_settings/widgets/open_account_dialog.h"
#include "features/payment_settings/widgets/refund_dialog.h"
#include "features/payment_settings/widgets/routing_rule_dialog.h"
#include "features/payments/card_receivables_section.h"
#include "features/payments/receive_patient_payment_dialog.h"
#include "features/payments/register_payment_dialog.h"
#include "features/revenue/revenue_creation_flow.h"
#include "features/treatment_plans/models/plan_editor.h"
#include "features/treatment_plans/screens/treatment_plan_form_screen.h"

#include "dev_context.h"
#include "form_round_trip.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QJsonArray>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>
#include <memory>

namespace oravela::tests {

namespace {

// Takes an amount already written with Brazilian separators and only puts the currency sign before
// it; it does no arithmetic on cents. The character after the sign is a non-breaking space, so
// moneyShown("1.250,50") is not equal to the same text with an ordinary space, and an expectation
// written by hand with a plain space would not match.
QString moneyShown(const char* amount) { return QStringLiteral("R$\u00A0") + QString::fromUtf8(amount); }

// A name at the length people do type, with every kind of accent.
const QString moneyLongName = QStringLiteral(
    "Maria da Conceição Araújo Gonçalves de Magalhães Brandão Ênio Müller Ñúñez Ícaro Ôtto Ãngela Üwe Ástrid");

// The largest amount the forms are asked to keep, in cents.
constexpr qint64 moneyLargestCents = 999999999;

// ---- Financial entries ---------------------------------------------------------------------------------

void openIncomeEntry(const RoundTripHost& on, const QString& id)
{
    // The lists are fetched before the dialog is built because the inputs carry them in: the
    // category and provider selects can then be answered by their labels as soon as the dialog is
    // up. Unlike openExpense, this passes the categories as they come, with no filter on their
    // type.
    FinancialEntryInputs inputs;
    inputs.categories = waitForTask(readProvider(financialRegisterApiProvider).getFinancialCategories());
    inputs.members = waitForTask(readProvider(accessMemberApiProvider).getMembers());
    // An empty id leaves `inputs.entry` unset, which opens the dialog for a new entry. With an id
    // the stored entry is read through the API first, so the same opener serves the creating form,
    // the editing form and the reopening of what was just stored.
    if (!id.isEmpty())
        inputs.entry = waitForTask(readProvider(financialApiProvider).getFinancialEntry(id));
    // The dialog stays open when this opener returns, so its fields can be filled in afterwards.
    // The outcome is dropped on purpose: what counts is the record the save leaves behind, not
    // what the dialog reports to its caller.
    whileAlive(on.window, showFinancialEntryDialog(on.window, inputs), [](std::optional<FinancialEntryOutcome>) {});
}

// Builds one list for two uses. The fields both modes share come first; editing then adds the
// status and returns, while creating adds the invoice, patient, notes and reminder fields, each
// marked `creatingOnly`. A field put after the early return is therefore absent from the editing
// form.
QList<RoundTripField> incomeEntryFields(bool editing)
{
    // For a select, `typed` is the visible label and `stored` the id or code behind it: the
    // category becomes the text "fc2", the provider the number 2, so the JSON type matters too.
    // The amount is typed as bare digits that count cents: 125050 is stored as 125050 and shown as
    // 1.250,50. A null supplier must come back as an empty field, not as a word or a zero.
    QList<RoundTripField> fields {
        { .name = "entryCategory",
            .input = RoundTripInput::select,
            .typed = "Procedimentos",
            .key = "category_id",
            .stored = "fc2" },
        { .name = "entryProvider",
            .input = RoundTripInput::select,
            .typed = "Dr. Bruno Lima",
            .key = "provider_user_id",
            .stored = 2 },
        { .name = "entryDescription",
            .typed = "Implante — Conceição Araújo",
            .key = "description",
            .stored = "Implante — Conceição Araújo",
            .unusual = moneyLongName,
            .unusualShown = moneyLongName },
        { .name = "entryAmount",
            .typed = "125050",
            .key = "amount_cents",
            .stored = 125050,
            .shown = moneyShown("1.250,50"),
            .unusual = moneyLargestCents,
            .unusualShown = moneyShown("9.999.999,99") },
        { .name = "entryDueDate", .typed = "15/01/2027", .key = "due_date", .stored = "2027-01-15" },
        { .name = "entryMethod",
            .input = RoundTripInput::select,
            .typed = "Cartão de crédito",
            .key = "payment_method",
            .stored = "credit_card" },
        { .name = "entrySupplier",
            .typed = "Convênio Odonto Ênio",
            .key = "supplier",
            .stored = "Convênio Odonto Ênio",
            .unusual = QJsonValue(QJsonValue::Null),
            .unusualShown = "" },
        { .name = "entryTaxDeductible",
            .input = RoundTripInput::check,
            .typed = "sim",
            .key = "is_tax_deductible",
            .stored = true },
    };
    // The status belongs to the editing list alone: a new entry is not asked for it. Returning
    // here also keeps the creation fields out of the edit, where the form would be searched for
    // widgets this list does not expect of it.
    if (editing) {
        fields.append({ .name = "entryStatus",
            .input = RoundTripInput::select,
            .typed = "Cancelado",
            .key = "status",
            .stored = "cancelled" });
        return fields;
    }
    // The label says the invoice is prepared and issued on settlement; the record keeps the code
    // "on_paid" under `nfse_mode`. Marked `creatingOnly`, so it is checked in the stored record
    // without being looked for when the entry is opened again.
    fields.append({ .name = "entryInvoice",
        .input = RoundTripInput::select,
        .typed = "Emitir ao quitar (NF pré-pronta)",
        .key = "nfse_mode",
        .stored = "on_paid",
        .creatingOnly = true });
    // A patient input is typed as a name and stored as that patient's numeric id, here 2. Changing
    // the name means changing the id with it, to one the demo data holds.
    fields.append({ .name = "entryPatient",
        .input = RoundTripInput::patient,
        .typed = "José Carlos",
        .key = "patient_id",
        .stored = 2,
        .creatingOnly = true });
    fields.append({ .name = "entryNotes",
        .input = RoundTripInput::textArea,
        .typed = "Pago em duas vezes no cartão.",
        .key = "notes",
        .stored = "Pago em duas vezes no cartão.",
        .creatingOnly = true });
    // The tick stands before the number of days because the days field appears once the reminder
    // is on. Swapping the two entries would ask for a field that is not there yet.
    fields.append({ .name = "entryReminder",
        .input = RoundTripInput::check,
        .typed = "sim",
        .key = "reminder_enabled",
        .stored = true,
        .creatingOnly = true });
    // Out of sight until the reminder is ticked, hence `revealed`. It is typed as text and must be
    // stored as the number 2, not as "2".
    fields.append({ .name = "entryReminderDays",
        .typed = "2",
        .key = "reminder_days_before",
        .stored = 2,
        .creatingOnly = true,
        .revealed = true });
    return fields;
}

void openExpense(const RoundTripHost& on, const QString& id)
{
    // The form is given its categories and, when editing, its entry up front, in the same way as
    // the income dialog. Nothing is shown until both have been read.
    ExpenseFormInputs inputs;
    for (const QJsonObject& category :
        waitForTask(readProvider(financialRegisterApiProvider).getFinancialCategories())) {
        // Keeps the categories whose type is "expense". An income category let through here would
        // be offered in the expense form's select, and a label shared by both kinds could then
        // pick the wrong id.
        if (category.value(u"type").toString() == u"expense")
            inputs.categories.append(category);
    }
    // Without an id the entry stays unset and the form starts blank, which is how the new,
    // instalment and recurrence forms open. With one, the stored expense fills the fields.
    if (!id.isEmpty())
        inputs.entry = waitForTask(readProvider(financialApiProvider).getFinancialEntry(id));
    whileAlive(on.window, showExpenseFormDialog(on.window, inputs), [](std::optional<ExpenseFormOutcome>) {});
}

// Shared by the new and the edited expense, so each field here must exist in both modes and none
// is marked `creatingOnly`. Fields that only a new expense has, such as instalments and
// recurrence, are kept in the two lists further down.
QList<RoundTripField> expenseFields()
{
    // Category and subcategory point at the same `category_id`. The record holds a single
    // category, so both expect the final "fc13"; the category's own `shown` text checks that its
    // select still displays the parent's label. The due date is typed as eight digits, day first,
    // and must be shown with slashes and stored year first. Null for the creditor and Undefined
    // for the notes cover two different records: a key holding null and a key that is absent. Both
    // must show as empty.
    return {
        { .name = "expenseName",
            .typed = "Conta de energia — março",
            .key = "description",
            .stored = "Conta de energia — março",
            .unusual = moneyLongName,
            .unusualShown = moneyLongName },
        { .name = "expenseCategory",
            .input = RoundTripInput::select,
            .typed = "Contas de consumo",
            .key = "category_id",
            .stored = "fc13",
            .shown = "Contas de consumo" },
        { .name = "expenseSubcategory",
            .input = RoundTripInput::select,
            .typed = "Energia elétrica",
            .key = "category_id",
            .stored = "fc13",
            .revealed = true },
        { .name = "expenseClass",
            .input = RoundTripInput::select,
            .typed = "Fixa",
            .key = "classification",
            .stored = "fixed" },
        { .name = "expenseAmount",
            .typed = "48790",
            .key = "amount_cents",
            .stored = 48790,
            .shown = moneyShown("487,90"),
            .unusual = moneyLargestCents,
            .unusualShown = moneyShown("9.999.999,99") },
        { .name = "expenseDueDate",
            .typed = "20012027",
            .key = "due_date",
            .stored = "2027-01-20",
            .shown = "20/01/2027" },
        { .name = "expenseMethod",
            .input = RoundTripInput::select,
            .typed = "Boleto",
            .key = "payment_method",
            .stored = "boleto" },
        { .name = "expenseAccount",
            .input = RoundTripInput::select,
            .typed = "Itaú — conta corrente",
            .key = "bank_account_id",
            .stored = "ba1" },
        { .name = "expenseCreditor",
            .typed = "Enel Distribuição São Paulo",
            .key = "supplier",
            .stored = "Enel Distribuição São Paulo",
            .unusual = QJsonValue(QJsonValue::Null),
            .unusualShown = "" },
        { .name = "expenseNotes",
            .input = RoundTripInput::textArea,
            .typed = "Leitura do medidor em 02/03.",
            .key = "notes",
            .stored = "Leitura do medidor em 02/03.",
            .unusual = QJsonValue(QJsonValue::Undefined),
            .unusualShown = "" },
        { .name = "expenseReminder",
            .input = RoundTripInput::check,
            .typed = "sim",
            .key = "reminder_enabled",
            .stored = true },
        { .name = "expenseReminderDays", .typed = "5", .key = "reminder_days_before", .stored = 5, .revealed = true },
        { .name = "expenseTaxDeductible",
            .input = RoundTripInput::check,
            .typed = "sim",
            .key = "is_tax_deductible",
            .stored = true },
    };
}

// A new expense split in instalments: the first of them is the record, its series keeps the count.
QList<RoundTripField> expenseInstalmentFields()
{
    // The amount typed is the total: 300000 cents in 3 instalments leaves 100000 in the first
    // record, shown as 1.000,00. The switch is ticked before the count because it reveals it, yet
    // its own check already expects 3, as the record is read after saving. The last key goes
    // through the record's `installment_series_id` into the `installment_series` collection and
    // reads `installments` there. Another count needs both expected counts and the amount per
    // instalment changed.
    return {
        { .name = "expenseName", .typed = "Autoclave nova", .key = "description", .stored = "Autoclave nova" },
        { .name = "expenseAmount",
            .typed = "300000",
            .key = "amount_cents",
            .stored = 100000,
            .shown = moneyShown("1.000,00") },
        { .name = "expenseDueDate",
            .typed = "31012027",
            .key = "due_date",
            .stored = "2027-01-31",
            .shown = "31/01/2027" },
        { .name = "expenseInstallmentsSwitch",
            .input = RoundTripInput::check,
            .typed = "sim",
            .key = "installment_count",
            .stored = 3,
            .creatingOnly = true },
        { .name = "expenseInstallmentCount",
            .typed = "3",
            .key = "installment_series_id:installment_series.installments",
            .stored = 3,
            .creatingOnly = true,
            .revealed = true },
    };
}

// A new expense repeating a given number of times: the recurrence keeps its period and count.
QList<RoundTripField> expenseRecurrenceFields()
{
    // The keys follow the entry's `recurrence_id` to its row in `financial_recurrences`. The
    // switch comes first, then the period and the kind of repetition, and the count last, since
    // each choice brings the next field into view. Choosing a fixed number of times expects
    // `until_stopped` to be Undefined, meaning the key is absent rather than false, while
    // `occurrences` holds the number 8.
    return {
        { .name = "expenseName", .typed = "Conta de água", .key = "description", .stored = "Conta de água" },
        { .name = "expenseAmount",
            .typed = "21345",
            .key = "amount_cents",
            .stored = 21345,
            .shown = moneyShown("213,45") },
        { .name = "expenseRecurrenceSwitch",
            .input = RoundTripInput::check,
            .typed = "sim",
            .key = "recurrence_id:financial_recurrences.active",
            .stored = true,
            .creatingOnly = true },
        { .name = "expenseRecurrencePeriod",
            .input = RoundTripInput::select,
            .typed = "Trimestral",
            .key = "recurrence_id:financial_recurrences.frequency",
            .stored = "quarterly",
            .creatingOnly = true,
            .revealed = true },
        { .name = "expenseRecurrenceRepeat",
            .input = RoundTripInput::select,
            .typed = "Número certo de vezes",
            .key = "recurrence_id:financial_recurrences.until_stopped",
            .stored = QJsonValue(QJsonValue::Undefined),
            .creatingOnly = true,
            .revealed = true },
        { .name = "expenseRecurrenceCount",
            .typed = "8",
            .key = "recurrence_id:financial_recurrences.occurrences",
            .stored = 8,
            .creatingOnly = true,
            .revealed = true },
    };
}

// ---- Bank accounts, card machines, categories ----------------------------------------------------------

std::optional<QJsonObject> moneyRecordIn(const RoundTripHost& on, const char* collection, const QString& id)
{
    // An empty id gives no record, and the openers pass that straight on as the target being
    // edited, so the dialog opens to create. An id unknown to the store ends the same way if the
    // lookup finds nothing.
    if (id.isEmpty())
        return std::nullopt;
    // Reads the demo store directly instead of going through an API, so no task has to be waited
    // for. The collection name is plain ASCII, which is why Latin-1 is enough.
    return on.store.find(QString::fromLatin1(collection), id);
}

// The settings read the accounts through their list, as the tiles show them.
std::optional<QJsonObject> moneyListed(JsonList records, const QString& id)
{
    // A linear search that returns the first match. Ids are compared as text through `idText`
    // because some records carry numeric ids and others strings, while the id asked for is a
    // QString.
    for (const QJsonObject& record : records) {
        if (dev::DemoStore::idText(record.value(u"id")) == id)
            return record;
    }
    // No match gives the same value as no id at all, so a dialog opened from it starts as a new
    // record instead of failing here. A form that should edit but shows empty fields points to a
    // wrong id.
    return std::nullopt;
}

void openBankAccount(const RoundTripHost& on, const QString& id)
{
    // Stays empty for a new account. It is optional rather than an empty object so that the dialog
    // can tell creating from editing a record with few fields.
    std::optional<QJsonObject> account;
    // The account comes from the register's list and is picked by id on this side. An edit
    // therefore sees the fields the list returns, not the raw row in the store as openCategory
    // does.
    if (!id.isEmpty())
        account = moneyListed(waitForTask(readProvider(financialRegisterApiProvider).getBankAccounts()), id);
    whileAlive(on.window, showBankAccountDialog(on.window, account), [](bool) {});
}

// One list for both modes, differing in a single field: the current balance is added for an
// existing account. The opening balance is asked in both and may be negative.
QList<RoundTripField> bankAccountFields(bool editing)
{
    // The agency and account number are text and keep their dash and leading zero. The fees are
    // digits in cents: 99 shows as 0,99 and 4990 as 49,90. A null Pix fee or basket day must show
    // as an empty field, which is not the same as a fee of zero. The basket day is a plain number,
    // with no money format.
    QList<RoundTripField> fields {
        { .name = "bankName",
            .typed = "Conta da Clínica São João",
            .key = "name",
            .stored = "Conta da Clínica São João",
            .unusual = moneyLongName,
            .unusualShown = moneyLongName },
        { .name = "bankAgency", .typed = "0421-7", .key = "agency", .stored = "0421-7" },
        { .name = "bankNumber", .typed = "18273-5", .key = "account_number", .stored = "18273-5" },
        { .name = "bankType",
            .input = RoundTripInput::select,
            .typed = "Poupança",
            .key = "account_type",
            .stored = "poupanca" },
        { .name = "bankPixFee",
            .typed = "99",
            .key = "pix_fee_cents",
            .stored = 99,
            .shown = moneyShown("0,99"),
            .unusual = QJsonValue(QJsonValue::Null),
            .unusualShown = "" },
        { .name = "bankBoletoFee",
            .typed = "350",
            .key = "boleto_fee_cents",
            .stored = 350,
            .shown = moneyShown("3,50") },
        { .name = "bankBasketFee",
            .typed = "4990",
            .key = "basket_fee_cents",
            .stored = 4990,
            .shown = moneyShown("49,90") },
        { .name = "bankBasketDay",
            .typed = "10",
            .key = "basket_due_day",
            .stored = 10,
            .unusual = QJsonValue(QJsonValue::Null),
            .unusualShown = "" },
    };
    // Covers a balance below zero. The typed "-85000" is stored as -85000, and the minus sign is
    // shown before the currency sign, not between it and the digits. The unusual value is the
    // largest amount negated, so sign and thousands separators are tried together.
    fields.append({ .name = "bankInitial",
        .typed = "-85000",
        .key = "initial_balance_cents",
        .stored = -85000,
        .shown = QStringLiteral("-") + moneyShown("850,00"),
        .unusual = -moneyLargestCents,
        .unusualShown = QStringLiteral("-") + moneyShown("9.999.999,99") });
    // A new account has no current balance to correct, so the field is expected when editing only.
    // 1873450 cents must show as 18.734,50.
    if (editing)
        fields.append({ .name = "bankCurrent",
            .typed = "1873450",
            .key = "current_balance_cents",
            .stored = 1873450,
            .shown = moneyShown("18.734,50"),
            .unusual = moneyLargestCents,
            .unusualShown = moneyShown("9.999.999,99") });
    return fields;
}

void openCardMachine(const RoundTripHost& on, const QString& id)
{
    // Both lists below come from the same API object, so it is looked up once and held by
    // reference while the tasks are waited for.
    const FinancialRegisterApi& registers = readProvider(financialRegisterApiProvider);
    std::optional<QJsonObject> machine;
    // As with bank accounts, the machine is taken from the list by id; without an id the dialog is
    // opened for a new one.
    if (!id.isEmpty())
        machine = moneyListed(waitForTask(registers.getCardMachines()), id);
    // The accounts feed the select that says where the machine's money lands. They must be ready
    // before the dialog is built, as it receives them as a finished list.
    JsonList accounts = waitForTask(registers.getBankAccounts(true));
    // The accounts are not used again after this call, so they are moved into the dialog instead
    // of copied. Any later use of them in this opener would have to come before this line.
    whileAlive(on.window, showCardMachineDialog(on.window, machine, std::move(accounts)), [](bool) {});
}

QList<RoundTripField> cardMachineFields()
{
    // The Pix rate is a decimal, not cents: "0,99" is typed with a comma and stored as the number
    // 0.99. Its unusual value 12.3456 must show as "12,3456", so a form that rounds to two
    // decimals fails. The settlement days are read from a nested object, `settlement_days.debit`
    // and `settlement_days.credit`, and are whole numbers. The account's label is chosen and its
    // id "ba2" stored.
    return {
        { .name = "machineName",
            .typed = "Stone — recepção 2",
            .key = "name",
            .stored = "Stone — recepção 2",
            .unusual = moneyLongName,
            .unusualShown = moneyLongName },
        { .name = "machineProvider", .typed = "Stone", .key = "provider", .stored = "Stone" },
        { .name = "machineAnticipates",
            .input = RoundTripInput::check,
            .typed = "sim",
            .key = "anticipates",
            .stored = true },
        { .name = "machineAccount",
            .input = RoundTripInput::select,
            .typed = "Conta de pagamentos",
            .key = "bank_account_id",
            .stored = "ba2" },
        { .name = "machinePix",
            .typed = "0,99",
            .key = "pix_rate",
            .stored = 0.99,
            .unusual = 12.3456,
            .unusualShown = "12,3456" },
        { .name = "machineDebitDays", .typed = "2", .key = "settlement_days.debit", .stored = 2 },
        { .name = "machineCreditDays", .typed = "30", .key = "settlement_days.credit", .stored = 30 },
    };
}

void openCategory(const RoundTripHost& on, const QString& id)
{
    // The type is fixed by the opener because this variant of the dialog does not ask for it;
    // categoryFields(false) accordingly has no type field. Without the preset there would be
    // nothing to tell an expense category from an income one.
    FinancialCategoryTarget target;
    target.type = QStringLiteral("expense");
    // Empty for a new category, otherwise the stored row. The same opener is thus used again to
    // look at the category that was just created.
    target.editing = moneyRecordIn(on, "financial_categories", id);
    whileAlive(on.window, showFinancialCategoryDialog(on.window, target), [](FormDialogEnd) {});
}

// The flat list's edit: the name and the type instead of the colour.
void openCategoryWithType(const RoundTripHost& on, const QString& id)
{
    // No type is preset here: it comes from the stored category and can be changed in the dialog,
    // since `withType` is set. The form using this opener turns its category into "income" to
    // prove that the change is saved.
    FinancialCategoryTarget target;
    target.editing = moneyRecordIn(on, "financial_categories", id);
    target.withType = true;
    whileAlive(on.window, showFinancialCategoryDialog(on.window, target), [](FormDialogEnd) {});
}

// `withType` must agree with the opener: false goes with openCategory and true with
// openCategoryWithType. A mismatch would look for a colour swatch in the dialog that asks for the
// type, or the reverse.
QList<RoundTripField> categoryFields(bool withType)
{
    QList<RoundTripField> fields { { .name = "categoryName",
        .typed = "Manutenção de equipamentos",
        .key = "name",
        .stored = "Manutenção de equipamentos",
        .unusual = moneyLongName,
        .unusualShown = moneyLongName } };
    // Exactly one of the two fields is added after the name. The type is a select whose label
    // "Receita" is stored as "income"; the colour is a swatch treated as a tick, and ticking it
    // must store its hex value, not its position.
    if (withType)
        fields.append({ .name = "categoryType",
            .input = RoundTripInput::select,
            .typed = "Receita",
            .key = "type",
            .stored = "income" });
    else
        fields.append({ .name = "categoryColor3",
            .input = RoundTripInput::check,
            .typed = "sim",
            .key = "color",
            .stored = "#3b82f6" });
    return fields;
}

// ---- The revenue wizards ------------------------------------------------------------------------------

// The financial page's "Novo" → "Receita": the patient is picked, then the kind of revenue, then its wizard.
void openRevenueWizard(const QString& kind)
{
    // The two dialogs ahead of the wizard are answered from a queue instead of being driven. Both
    // answers have to be queued before the flow starts, or it would stop at the patient search
    // with nobody to pick.
    ModalAnswers& answers = readProvider(modalAnswersProvider);
    // The answer has the form the patient search gives back: an object with the id and the full
    // name. Both reach the receivable, which the wizard forms check through `storedFromOpening`
    // with patient 141, so a change here must be repeated there.
    answers.answerNext(
        PatientSearchDialog::dialogKey, QVariant(QJsonObject { { "id", 141 }, { "full_name", "Caio Dias Correia" } }));
    // Answers the choice of the kind of revenue, which decides the wizard that opens. The value
    // has to be one of the `revenueKind` constants the flow compares against, not the label on the
    // screen.
    answers.answerNext(AppChoiceDialog::dialogKey, QVariant(kind));
}

void openStandaloneRevenue(const RoundTripHost& on, const QString&)
{
    // Must run before the flow on the next line, which asks for its answers as soon as it reaches
    // each dialog. The unnamed id is ignored: the form is marked `createsOnly`, so there is no
    // stored revenue to open.
    openRevenueWizard(revenueKindStandalone);
    whileAlive(on.window, startRevenueCreationFlow(on.window), [](RevenueOutcome) {});
}

void openPlanRevenue(const RoundTripHost& on, const QString&)
{
    // The same start as the standalone revenue with the other kind queued, which leads to the plan
    // wizard and its own form name.
    openRevenueWizard(revenueKindPlan);
    whileAlive(on.window, startRevenueCreationFlow(on.window), [](RevenueOutcome) {});
}

// A press with neither `typed` nor `key`: it moves a wizard or a page on, and nothing in the
// stored record is compared for it. The default is the revenue wizards' button; the budget and
// plan editors pass the names of theirs, including the ones that go back.
RoundTripField moneyNextStep(const char* button = "revenueWizardNext")
{
    return { .name = QLatin1String(button), .input = RoundTripInput::press };
}

// Each step's choice reaches the receivable the approved budget made, or the budget behind it.
QList<RoundTripField> standaloneRevenueFields()
{
    // The entries follow the wizard's steps, with a press between them. Most keys go through the
    // receivable's `budget_id` to the budget behind it. The amount ties the steps together: the
    // expected 29000 plus the discount of 1000 is 30000, so the quantity of 2 stands for 15000
    // cents each. Changing the service, quantity or discount changes that figure. The notes belong
    // to the budget, while the method and account are on the receivable itself.
    return {
        { .name = "revenueName",
            .typed = "Avaliação — Caio",
            .key = "budget_id:patient_budgets.budget_name",
            .stored = "Avaliação — Caio" },
        { .name = "revenueSeller",
            .input = RoundTripInput::select,
            .typed = "Dr. Bruno Lima",
            .key = "budget_id:patient_budgets.sold_by",
            .stored = 2 },
        { .name = "revenueService",
            .input = RoundTripInput::select,
            .typed = "Consulta de avaliação",
            .key = "budget_id:patient_budgets.items.0.procedure_id",
            .stored = 101 },
        { .name = "revenueQuantity", .typed = "2", .key = "budget_id:patient_budgets.items.0.quantity", .stored = 2 },
        moneyNextStep(),
        { .name = "revenueDiscount", .typed = "1000", .key = "amount_cents", .stored = 29000, .revealed = true },
        moneyNextStep(),
        { .name = "revenuePaymentMethod",
            .input = RoundTripInput::select,
            .typed = "Dinheiro",
            .key = "payment_method",
            .stored = "dinheiro",
            .revealed = true },
        { .name = "revenuePaymentAccount",
            .input = RoundTripInput::select,
            .typed = "Itaú — conta corrente",
            .key = "bank_account_id",
            .stored = "ba1",
            .revealed = true },
        moneyNextStep(),
        { .name = "revenueNotes",
            .input = RoundTripInput::textArea,
            .typed = "Retorno em seis meses.",
            .key = "budget_id:patient_budgets.notes",
            .stored = "Retorno em seis meses.",
            .revealed = true },
        moneyNextStep(),
    };
}

QList<RoundTripField> planRevenueFields()
{
    // The seller is chosen first, then pressing the create option brings up the plan's title. The
    // item row has to be added before its service and quantity exist. Two presses in a row pass
    // over a step with nothing filled in: once after the items and once at the end, where the
    // standalone wizard would type a discount and notes. Dropping one of them leaves the next
    // fields on a step that is not showing.
    return {
        { .name = "revenueSeller",
            .input = RoundTripInput::select,
            .typed = "Dra. Carla Mendes",
            .key = "budget_id:patient_budgets.sold_by",
            .stored = 3 },
        { .name = "planOriginCreate", .input = RoundTripInput::press },
        { .name = "planTitle",
            .typed = "Clareamento em três sessões",
            .key = "budget_id:patient_budgets.budget_name",
            .stored = "Clareamento em três sessões",
            .revealed = true },
        moneyNextStep(),
        { .name = "planAddItem", .input = RoundTripInput::press, .revealed = true },
        { .name = "planItemService",
            .input = RoundTripInput::select,
            .typed = "Clareamento dental",
            .key = "budget_id:patient_budgets.items.0.procedure_id",
            .stored = 106,
            .revealed = true },
        { .name = "planItemQuantity",
            .typed = "3",
            .key = "budget_id:patient_budgets.items.0.quantity",
            .stored = 3,
            .revealed = true },
        moneyNextStep(),
        moneyNextStep(),
        { .name = "revenuePaymentMethod",
            .input = RoundTripInput::select,
            .typed = "Transferência",
            .key = "payment_method",
            .stored = "bank_transfer",
            .revealed = true },
        { .name = "revenuePaymentAccount",
            .input = RoundTripInput::select,
            .typed = "Conta de pagamentos",
            .key = "bank_account_id",
            .stored = "ba2",
            .revealed = true },
        moneyNextStep(),
        moneyNextStep(),
    };
}

// ---- Receiving a receivable ----------------------------------------------------------------------------

void openRegisterPayment(const RoundTripHost& on, const QString& entryId)
{
    // `entryId` is the receivable being paid, not a payment: the forms name "fe1" as their record
    // although they look for the result in `financial_payments`. The entry is read first because
    // the dialog takes it whole.
    const QJsonObject entry = waitForTask(readProvider(financialApiProvider).getFinancialEntry(entryId));
    whileAlive(on.window, showRegisterPaymentDialog(on.window, entry), [](bool) {});
    // The accounts and machines come a moment later; a user picks among them once they show.
    EXPECT_TRUE(waitUntil([] {
        // The lambda is asked repeatedly and looks the dialog up each time, so it answers false
        // both while no dialog is visible and while the accounts and machines are still loading.
        // The null check has to come before the draft is read.
        const RegisterPaymentDialog* dialog = visibleDialog<RegisterPaymentDialog>();
        return dialog && dialog->draft().referencesLoaded;
    }));
}

// A card payment in instalments on a machine, its brand picked: the payment keeps each choice.
QList<RoundTripField> cardPaymentFields()
{
    // The method comes first because it decides the rest: with a credit card the destination is a
    // machine, and the brand and instalments appear. The machine is kept inside the first split,
    // `splits.0.card_machine_id`, while method, brand and instalments are read from the payment
    // itself. The label "3x" is stored as the number 3. The amount follows the split's choices and
    // is typed in cents.
    return {
        { .name = "paymentDate",
            .input = RoundTripInput::date,
            .typed = "14/12/2026",
            .key = "paid_at",
            .stored = "2026-12-14" },
        { .name = "splitMethod",
            .input = RoundTripInput::select,
            .typed = "Cartão de crédito",
            .key = "payment_method",
            .stored = "credit_card" },
        { .name = "splitDestination",
            .input = RoundTripInput::select,
            .typed = "Stone — recepção",
            .key = "splits.0.card_machine_id",
            .stored = "cm1" },
        { .name = "splitBrand",
            .input = RoundTripInput::select,
            .typed = "Mastercard",
            .key = "card_brand",
            .stored = "Mastercard",
            .revealed = true },
        { .name = "splitInstallments",
            .input = RoundTripInput::select,
            .typed = "3x",
            .key = "installments",
            .stored = 3,
            .revealed = true },
        { .name = "splitAmount", .typed = "25000", .key = "amount_cents", .stored = 25000, .revealed = true },
        { .name = "paymentNotes",
            .input = RoundTripInput::textArea,
            .typed = "Pago na recepção pela Sra. Conceição.",
            .key = "notes",
            .stored = "Pago na recepção pela Sra. Conceição." },
    };
}

// ---- Paying expenses ----------------------------------------------------------------------------------

void openPayExpense(const RoundTripHost& on, const QString& entryId)
{
    // As in openRegisterPayment, the id names the expense to pay, and the dialog needs the full
    // entry. There is no wait for references afterwards.
    const QJsonObject entry = waitForTask(readProvider(financialApiProvider).getFinancialEntry(entryId));
    whileAlive(on.window, showPayExpenseDialog(on.window, entry), [](bool) {});
}

QList<RoundTripField> payExpenseFields()
{
    // The 100000 cents typed replace whatever amount the dialog proposes, and the payment must
    // keep the typed figure. The account is expected within the first split, not on the payment
    // itself, unlike the receivable forms that read `bank_account_id` directly. The date is chosen
    // through a date input and stored as year, month and day.
    return {
        { .name = "payExpenseDate",
            .input = RoundTripInput::date,
            .typed = "10/12/2026",
            .key = "paid_at",
            .stored = "2026-12-10" },
        { .name = "payExpenseAmount", .typed = "100000", .key = "amount_cents", .stored = 100000, .revealed = true },
        { .name = "payExpenseMethod",
            .input = RoundTripInput::select,
            .typed = "Transferência",
            .key = "payment_method",
            .stored = "bank_transfer" },
        { .name = "payExpenseAccount",
            .input = RoundTripInput::select,
            .typed = "Conta de pagamentos",
            .key = "splits.0.bank_account_id",
            .stored = "ba2" },
        { .name = "payExpenseNotes",
            .input = RoundTripInput::textArea,
            .typed = "Primeira parte; o resto na entrega.",
            .key = "notes",
            .stored = "Primeira parte; o resto na entrega." },
    };
}

// Two payables paid together; the first row's payment is the record.
void openBulkPay(const RoundTripHost& on, const QString&)
{
    // Held by reference for the two reads below. The opener names its own entries and ignores the
    // id it is given, since one id could not stand for a pair.
    const FinancialApi& financial = readProvider(financialApiProvider);
    // The order counts: the payment looked at is the first row's, and the form expects its
    // `entry_id` to be "fe46". Swapping the two reads would make that check compare with the other
    // expense.
    JsonList entries { waitForTask(financial.getFinancialEntry(QStringLiteral("fe46"))),
        waitForTask(financial.getFinancialEntry(QStringLiteral("fe47"))) };
    whileAlive(on.window, showBulkPayExpensesDialog(on.window, entries), [](bool) {});
}

QList<RoundTripField> bulkPayFields()
{
    // The fine has no key of its own in this check. It is looked for in the notes, where 4600
    // cents must be written out as R$ 46,00 after the batch label, with a non-breaking space after
    // the sign. The total is typed last, after the fine, and 234600 is what the first payment must
    // hold. A new fine means a new text in the notes as well.
    return {
        { .name = "bulkPayDate",
            .input = RoundTripInput::date,
            .typed = "15/12/2026",
            .key = "paid_at",
            .stored = "2026-12-15" },
        { .name = "bulkMethod",
            .input = RoundTripInput::select,
            .typed = "PIX",
            .key = "payment_method",
            .stored = "pix" },
        { .name = "bulkAccount",
            .input = RoundTripInput::select,
            .typed = "Conta de pagamentos",
            .key = "splits.0.bank_account_id",
            .stored = "ba2" },
        { .name = "bulkFine",
            .typed = "4600",
            .key = "notes",
            .stored = QStringLiteral("Baixa em lote · Multa R$\u00A046,00") },
        { .name = "bulkTotal", .typed = "234600", .key = "amount_cents", .stored = 234600 },
    };
}

// ---- Charging a receivable to its patient ---------------------------------------------------------------

void openCharge(const RoundTripHost& on, const QString& entryId)
{
    // The charge is made for a receivable, so the id belongs to `financial_entries`. Reading the
    // entry first lets `ofEntry` take from it what the dialog needs, and the charge is then
    // expected to carry that entry's id and amount.
    const QJsonObject entry = waitForTask(readProvider(financialApiProvider).getFinancialEntry(entryId));
    whileAlive(on.window, showChargePatientDialog(on.window, ChargePatientInputs::ofEntry(entry, true)),
        [](std::optional<bool>) {});
}

// A charge by `type` through the second account; the way and the account reach the charge.
QList<RoundTripField> chargeFields(const char* type)
{
    // The button's name is built from the same code the record stores: "pix" presses
    // `chargeMethod-pix` and expects `billing_type` to be "pix". A type whose button and stored
    // code differ could not use this helper.
    const QString chip = QStringLiteral("chargeMethod-") + QLatin1String(type);
    // The press carries a key, unlike the step buttons, because choosing the way of charging is
    // itself a value to check. It stands first since the account select is out of sight until a
    // way is chosen.
    return {
        { .name = chip, .input = RoundTripInput::press, .key = "billing_type", .stored = QLatin1String(type) },
        { .name = "chargeAccount",
            .input = RoundTripInput::select,
            .typed = "Dr. Bruno (repasse) · Asaas",
            .key = "account_id",
            .stored = "pa2",
            .revealed = true },
    };
}

// A saved card in three instalments: the card decides the account it is charged through.
QList<RoundTripField> savedCardChargeFields()
{
    // The instalment label is matched as text, so it depends on the amount of the receivable:
    // 25000 cents in 3 parts is 83,33 each, written with a non-breaking space after the sign. A
    // different amount in chargeForm needs a different label here. The card is picked before the
    // account, and the account named afterwards is the one that card is charged through, "pa2".
    return {
        { .name = "chargeMethod-credit_card",
            .input = RoundTripInput::press,
            .key = "billing_type",
            .stored = "credit_card" },
        { .name = "chargeInstallments",
            .input = RoundTripInput::select,
            .typed = QStringLiteral("3x de R$\u00A083,33"),
            .key = "installment_count",
            .stored = 3,
            .revealed = true },
        { .name = "chargeCard",
            .input = RoundTripInput::select,
            .typed = "Mastercard •••• 5454",
            .key = "payment_method_id",
            .stored = "pc4",
            .revealed = true },
        { .name = "chargeAccount",
            .input = RoundTripInput::select,
            .typed = "Dr. Bruno (repasse) · Asaas",
            .key = "account_id",
            .stored = "pa2",
            .revealed = true },
    };
}

// Gives the charge forms their common part, so that they differ in name and fields alone. The name
// also becomes part of the test's name and has to be different for each.
RoundTripForm chargeForm(const char* name, QList<RoundTripField> fields)
{
    // `recordId` is the receivable to open, though the collection searched is `patient_charges`.
    // The charge must carry that entry's id and its 25000 cents without either being typed, hence
    // `storedFromOpening`. `staysOpen` tells the check that the dialog remains after a successful
    // save, so its closing is not a sign to wait for.
    return { .name = name,
        .collection = "patient_charges",
        .recordId = "fe25",
        .open = openCharge,
        .formName = "chargePatientDialog",
        .saveButton = "chargeMain",
        .createsOnly = true,
        .staysOpen = true,
        .storedFromOpening = { { "entry_id", "fe25" }, { "amount_cents", 25000 } },
        .fields = std::move(fields) };
}

// ---- The payment account's outflows: each asks the confirmation code, answered here -------------------

void openWithdraw(const RoundTripHost& on, const QString&)
{
    // The code is queued before the dialog exists, because the confirmation is asked in the middle
    // of the save. Without the answer the withdrawal would wait in a second dialog that the form's
    // fields know nothing about.
    readProvider(modalAnswersProvider).answerNext(outflowCodeDialogKey, QVariant(QStringLiteral("123456")));
    whileAlive(on.window, showWithdrawDialog(on.window, [] {}), [](std::optional<bool>) {});
    // The dialog starts by loading a quote. Waiting until it is done keeps the typing from
    // starting on a form that is not ready; the lookup is repeated on each try because the dialog
    // may not be visible at the first.
    EXPECT_TRUE(waitUntil([] {
        const WithdrawDialog* dialog = visibleDialog<WithdrawDialog>();
        return dialog && !dialog->isLoadingQuote();
    }));
}

QList<RoundTripField> withdrawFields()
{
    // The amount is digits in cents, 12345 for 123,45. The destination key is text and must be
    // stored exactly as typed. The kind of operation is not typed at all; the form checks it as
    // something the dialog adds.
    return {
        { .name = "withdrawAmount", .typed = "12345", .key = "amount_cents", .stored = 12345 },
        { .name = "withdrawPixKey",
            .typed = "financeiro@clinica.exemplo",
            .key = "pix_key",
            .stored = "financeiro@clinica.exemplo" },
    };
}

// A payable's boleto scheduled from the balance: the day is picked in the calendar the button opens.
void openPayBill(const RoundTripHost& on, const QString& entryId)
{
    // One set of answers serves both of the dialogs this form opens on its way: the day picker
    // while the fields are filled in, and the confirmation code when it is saved. Each is queued
    // under its own key, so they do not get mixed up.
    ModalAnswers& answers = readProvider(modalAnswersProvider);
    answers.answerNext(outflowCodeDialogKey, QVariant(QStringLiteral("123456")));
    // This is the day the calendar gives back when its button is pressed. It has to stay equal to
    // the `schedule_date` expected in payBillFields, since that field has no typed text of its
    // own.
    answers.answerNext(datePickerKey, QVariant(QDate(2026, 12, 22)));
    // The supplier's name is handed in as text beside the entry's id; the id is what ties the
    // payment to its payable, checked as `financial_entry_id`.
    whileAlive(on.window, showPayBillDialog(on.window, QStringLiteral("Laboratório Prótese Sul"), entryId, [] {}),
        [](std::optional<bool>) {});
}

QList<RoundTripField> payBillFields()
{
    // The digits are typed, but what the record keeps is the id of the boleto they lead to,
    // "bol1". The line therefore has to be one the demo data can resolve. Reading it is a separate
    // press, and only after it does the button for the day appear. That button has a key but no
    // `typed`, as its value comes from the queued calendar answer.
    return {
        { .name = "payBillLine",
            .typed = "23793.38128 60000.000003 35000.063307 8 99990000023000",
            .key = "boleto_id",
            .stored = "bol1" },
        { .name = "payBillRead", .input = RoundTripInput::press },
        { .name = "payBillPickDay",
            .input = RoundTripInput::press,
            .key = "schedule_date",
            .stored = "2026-12-22",
            .revealed = true },
    };
}

// ---- Budgets: the create dialog, then the edit page on what it stored -----------------------------------

void openBudget(const RoundTripHost& on, const QString& id)
{
    // Creating and editing are different screens here. No id runs the create dialog for patient
    // "2"; an id goes on to the full edit page below. This is why the form of a new budget names a
    // second form and a second save button for the reopening.
    if (id.isEmpty()) {
        whileAlive(on.window, runBudgetCreateDialog(on.window, QStringLiteral("2")), [](const BudgetCreateOutcome&) {});
        return;
    }
    // On its last step, where "Salvar alterações" is; leaving hides it, as the router takes the page away.
    auto page = std::make_shared<QPointer<QWidget>>();
    // The callback has to reach the page it is being given to, and that page does not exist yet
    // while its constructor's arguments are built. The shared holder solves this: the callback
    // captures it empty and it is filled in just after. As the holder is a QPointer, it turns null
    // when the page is destroyed, and a late call then does nothing. The 3 is the last of four
    // steps counted from zero.
    auto* screen = new BudgetEditScreen(QStringLiteral("2"), id, 3, [page] {
        if (*page)
            (*page)->hide();
    });
    *page = screen;
    // The holder is filled before the page is shown, so a page that leaves at once would still be
    // found and hidden.
    on.show(screen);
}

// The page asks why the budget changed before it saves. The check uses this to find that dialog,
// fill its reason and confirm; it is shared by the new budget, whose second save is an edit, and
// by the edited one.
const RoundTripQuestion budgetEditReason { .dialog = "budgetEditReasonDialog",
    .field = "budgetEditReason",
    .typed = "Paciente pediu mais uma sessão.",
    .button = "Salvar" };

// Kept apart because both the new and the edited budget use it. The value field is marked
// `revealed`, the discount select is not; each caller sets the flag on both for its own page.
QList<RoundTripField> budgetTermsFields()
{
    // The kind is chosen before the value because the value field depends on it. With a fixed
    // amount the digits are cents, so 5000 is stored as 5000 and shown as 50,00.
    return {
        { .name = "budgetDiscount",
            .input = RoundTripInput::select,
            .typed = "Valor fixo (R$)",
            .key = "discount_type",
            .stored = "value" },
        { .name = "budgetDiscountValue",
            .typed = "5000",
            .key = "discount_value_cents",
            .stored = 5000,
            .shown = moneyShown("50,00"),
            .revealed = true },
    };
}

QList<RoundTripField> budgetPaymentFields()
{
    // The method comes first, then the number of instalments and the first due date that go with
    // it. The fields are already marked `revealed`, so budgetEditFields can append them as they
    // are.
    return {
        { .name = "budgetPayment",
            .input = RoundTripInput::select,
            .typed = "Boleto",
            .key = "payment_type",
            .stored = "boleto",
            .revealed = true },
        { .name = "budgetInstallments", .typed = "4", .key = "installments_count", .stored = 4, .revealed = true },
        { .name = "budgetFirstDue",
            .input = RoundTripInput::date,
            .typed = "20/12/2026",
            .key = "first_due_date",
            .stored = "2026-12-20",
            .revealed = true },
    };
}

QList<RoundTripField> budgetNewFields()
{
    // `editName` is needed because the same value sits in `budgetName` in the create dialog and in
    // `budgetEditName` on the edit page. The procedure is picked before the item's name and value,
    // so that anything the choice fills in is replaced by what is typed: the item keeps
    // `procedure_id` 106 together with its own name and 45000 cents. A null validity must show as
    // an empty date.
    QList<RoundTripField> fields {
        { .name = "budgetName",
            .typed = "Lentes de contato — Sra. Conceição",
            .key = "budget_name",
            .stored = "Lentes de contato — Sra. Conceição",
            .unusual = moneyLongName,
            .unusualShown = moneyLongName,
            .editName = "budgetEditName" },
        { .name = "budgetItemProcedure",
            .input = RoundTripInput::select,
            .typed = "Clareamento dental",
            .key = "items.0.procedure_id",
            .stored = 106 },
        { .name = "budgetItemName",
            .typed = "Clareamento em consultório",
            .key = "items.0.item_name",
            .stored = "Clareamento em consultório" },
        { .name = "budgetItemQuantity", .typed = "2", .key = "items.0.quantity", .stored = 2 },
        { .name = "budgetItemValue",
            .typed = "45000",
            .key = "items.0.unit_value_cents",
            .stored = 45000,
            .shown = moneyShown("450,00") },
        { .name = "budgetValidUntil",
            .input = RoundTripInput::date,
            .typed = "15/01/2027",
            .key = "valid_until",
            .stored = "2027-01-15",
            .unusual = QJsonValue(QJsonValue::Null),
            .unusualShown = "" },
    };
    // Appended in the order the create dialog is filled in: item first, then the discount, then
    // the payment.
    fields.append(budgetTermsFields());
    fields.append(budgetPaymentFields());
    // Opened again it is the edit page, whose steps keep most of them out of sight.
    for (RoundTripField& field : fields)
        field.revealed = true;
    return fields;
}

// The edit page from its last step: back to the first, then each step's fields and on.
QList<RoundTripField> budgetEditFields()
{
    // The page opens on step 3, so three presses back reach step 0. Each press forward then leads
    // to the next group: name and notes, items, discount, payment. After the third one the page is
    // on its last step again, where the same forward button saves, so one press more or fewer
    // would save early or not at all. The item's name is typed but its id is what is compared:
    // editing must keep item 5211 instead of replacing it with a new one.
    QList<RoundTripField> fields { moneyNextStep("budgetEditBack"), moneyNextStep("budgetEditBack"),
        moneyNextStep("budgetEditBack"),
        { .name = "budgetEditName",
            .typed = "Clareamento — três sessões",
            .key = "budget_name",
            .stored = "Clareamento — três sessões",
            .unusual = moneyLongName,
            .unusualShown = moneyLongName,
            .revealed = true },
        { .name = "budgetEditNotes",
            .input = RoundTripInput::textArea,
            .typed = "Sessões às quintas.",
            .key = "notes",
            .stored = "Sessões às quintas.",
            .unusual = QJsonValue(QJsonValue::Undefined),
            .unusualShown = "",
            .revealed = true },
        moneyNextStep("budgetEditForward"),
        { .name = "budgetItemQuantity", .typed = "3", .key = "items.0.quantity", .stored = 3, .revealed = true },
        { .name = "budgetItemName",
            .typed = "Clareamento em consultório",
            .key = "items.0.id",
            .stored = 5211,
            .revealed = true },
        moneyNextStep("budgetEditForward") };
    // Taken by value, not by reference: the list is a temporary and each field is changed before
    // it is appended. The discount select needs the flag set because its step is out of sight when
    // the page opens.
    for (RoundTripField field : budgetTermsFields()) {
        field.revealed = true;
        fields.append(field);
    }
    // Leaves the discount step for the payment step. It has to stand between the two groups, since
    // their fields are not on screen together.
    fields.append(moneyNextStep("budgetEditForward"));
    fields.append(budgetPaymentFields());
    return fields;
}

// ---- A static Pix QR code made on the account's key --------------------------------------------------------

// The demo account's active key.
const QString moneyPixKey = QStringLiteral("7d9f1c2e-5b4a-4c1e-9a8b-3f2d1e0c9b8a");

void openPixReceive(const RoundTripHost& on, const QString&)
{
    // The dialog's task has no result, so the callback takes nothing. The id is ignored, as a QR
    // code is made here and not opened again.
    whileAlive(on.window, showPixReceiveDialog(on.window), [] {});
    // Typing has to wait for the account data to arrive. The pointer is looked up anew on each try
    // and checked for null, because the dialog may not be on screen yet when the first try is
    // made.
    EXPECT_TRUE(waitUntil([] {
        const PixReceiveDialog* dialog = visibleDialog<PixReceiveDialog>();
        return dialog && !dialog->isLoading();
    }));
}

QList<RoundTripField> pixQrFields()
{
    // The tick is the one in these forms set to "não": the code must be stored with
    // `allows_multiple_payments` false, which proves that the box's state is sent and not merely
    // its default. The value is digits in cents, 15990 for 159,90. The key of the account is not
    // typed; the form checks it through `storedFromOpening`.
    return {
        { .name = "pixQrDescription",
            .typed = "Recepção — campanha de clareamento",
            .key = "description",
            .stored = "Recepção — campanha de clareamento" },
        { .name = "pixQrValue", .typed = "15990", .key = "value_cents", .stored = 15990 },
        { .name = "pixQrMultiple",
            .input = RoundTripInput::check,
            .typed = "não",
            .key = "allows_multiple_payments",
            .stored = false },
    };
}

// ---- A free invoice issued from the fiscal page ----------------------------------------------------------

void openEmitNfse(const RoundTripHost& on, const QString&)
{
    // Opened with no source to start from, so the emitter, the kind of source and the patient all
    // have to be chosen in the dialog.
    whileAlive(on.window, EmitNfseDialog::show(on.window, std::nullopt), [](bool) {});
}

QList<RoundTripField> emitNfseFields()
{
    // The source is set to the manual one before the patient, description and value are given, as
    // the invoice is not drawn from an existing record. The service code is text, so "04.12" must
    // keep its leading zero and its dot; read as a number it would become 4.12. The value 38050 is
    // in cents, and the patient's name is stored as the numeric id 2.
    return {
        { .name = "emitNfseEmissor",
            .input = RoundTripInput::select,
            .typed = "Clínica Demo Odontologia",
            .key = "fiscal_profile_id",
            .stored = "em1" },
        { .name = "emitNfseSource",
            .input = RoundTripInput::select,
            .typed = "Avulsa (manual)",
            .key = "source_type",
            .stored = "manual" },
        { .name = "emitNfsePatient",
            .input = RoundTripInput::patient,
            .typed = "José Carlos",
            .key = "patient_id",
            .stored = 2 },
        { .name = "emitNfseDescription",
            .typed = "Restauração em resina — dente 26",
            .key = "service_description",
            .stored = "Restauração em resina — dente 26" },
        { .name = "emitNfseValue", .typed = "38050", .key = "amount_cents", .stored = 38050 },
        { .name = "emitNfseServiceCode", .typed = "04.12", .key = "service_code", .stored = "04.12" },
        { .name = "emitNfseNotes",
            .input = RoundTripInput::textArea,
            .typed = "Pagamento: cartão de crédito à vista.",
            .key = "notes",
            .stored = "Pagamento: cartão de crédito à vista." },
    };
}

// ---- A treatment plan through the editor's five steps ------------------------------------------------------

void openPlanForm(const RoundTripHost& on, const QString& id)
{
    // Exactly one of the two ids is set: the patient for a new plan, the plan for a stored one.
    // Patient "2" is also what the form expects as `patient_id`, which is not typed anywhere on
    // the screen.
    TreatmentPlanFormInputs inputs;
    if (id.isEmpty())
        inputs.patientId = QStringLiteral("2");
    else
        inputs.planId = id;
    // Created with a plain `new` and given to the host on the next line. The callback for when the
    // editor is done ignores the plan's id, since the stored record is found through the store.
    auto* screen = new TreatmentPlanFormScreen(inputs, [](std::optional<QString>) {});
    on.show(screen);
    // The wait comes after the page is shown and before any step is asked for. Jumping to a step
    // or typing while the plan is still being read could be undone when its data arrives.
    EXPECT_TRUE(waitUntil([screen] { return !screen->isLoading(); }));
    // The catalogues arrive after the page shows; the lines' choices come from them.
    EXPECT_TRUE(waitUntil([screen] { return !screen->editor().catalogues().procedures.isEmpty(); }));
    // A stored plan is saved from its last step, where the main button saves.
    if (!id.isEmpty())
        screen->requestStep(4);
}

// The creating list, walked from the first step to the last. Four presses of the main button lead
// from step 0 to step 4; the same button saves there, so a fifth press in the list would save
// before the last fields are filled in.
QList<RoundTripField> planFormFields()
{
    // The service's label includes its catalogue price, with a non-breaking space, so a new price
    // in the catalogue changes the text to look for. The typed unit price of 42000 must win over
    // that price. Three sessions make 126000 and the fee adds 30000, yet the final value is typed
    // as 120000, which shows that it is kept as given and not calculated. The payment then uses
    // the same 120000. Its fields name the dialog they sit in through `within`.
    QList<RoundTripField> fields {
        { .name = "planTitle",
            .typed = "Reabilitação — Sra. Conceição",
            .key = "title",
            .stored = "Reabilitação — Sra. Conceição",
            .unusual = moneyLongName,
            .unusualShown = moneyLongName },
        { .name = "planDuration", .typed = "4", .key = "validity_months", .stored = 4 },
        { .name = "planDescription",
            .input = RoundTripInput::textArea,
            .typed = "Clareamento e manutenção às quintas.",
            .key = "description",
            .stored = "Clareamento e manutenção às quintas.",
            .unusual = QJsonValue(QJsonValue::Undefined),
            .unusualShown = "" },
        moneyNextStep("planFormMain"),
        { .name = "planAddItem", .input = RoundTripInput::press, .creatingOnly = true, .revealed = true },
        { .name = "planItemProcedure",
            .input = RoundTripInput::select,
            .typed = "Clareamento dental (R$\u00A0900,00)",
            .key = "items.0.procedure_id",
            .stored = 106,
            .revealed = true },
        { .name = "planItemQuantity", .typed = "3", .key = "items.0.sessions_quantity", .stored = 3, .revealed = true },
        { .name = "planItemUnitPrice",
            .typed = "42000",
            .key = "items.0.price_amount_cents",
            .stored = 42000,
            .shown = moneyShown("420,00"),
            .revealed = true },
        moneyNextStep("planFormMain"),
        moneyNextStep("planFormMain"),
        { .name = "plan-fee",
            .typed = "30000",
            .key = "pricing.fee_total_cents",
            .stored = 30000,
            .shown = moneyShown("300,00"),
            .revealed = true },
        { .name = "plan-final-value",
            .typed = "120000",
            .key = "pricing.custom_final_value_cents",
            .stored = 120000,
            .shown = moneyShown("1.200,00"),
            .revealed = true },
        moneyNextStep("planFormMain"),
        { .name = "planInvoiceEmission",
            .input = RoundTripInput::select,
            .typed = "À quitação total",
            .key = "nfse_emission_mode",
            .stored = "on_settlement",
            .revealed = true },
        // The payment is set in its own dialog, which the reopened plan does not show: (a), then kept by (c).
        { .name = "planConfigurePayment", .input = RoundTripInput::press, .creatingOnly = true },
        { .name = "planPaymentMethod",
            .input = RoundTripInput::select,
            .typed = "Boleto",
            .key = "payments.0.method",
            .stored = "boleto",
            .creatingOnly = true,
            .within = "treatmentPlanPaymentsDialog" },
        { .name = "planPaymentAccount",
            .input = RoundTripInput::select,
            .typed = "Itaú — conta corrente",
            .key = "payments.0.bank_account_id",
            .stored = "ba1",
            .creatingOnly = true,
            .within = "treatmentPlanPaymentsDialog" },
        { .name = "planPaymentAmount",
            .typed = "120000",
            .key = "payments.0.amount_cents",
            .stored = 120000,
            .creatingOnly = true,
            .within = "treatmentPlanPaymentsDialog" },
        { .name = "planPaymentsSave",
            .input = RoundTripInput::press,
            .creatingOnly = true,
            .within = "treatmentPlanPaymentsDialog" },
    };
    // Opened again it shows its last step: the others' fields are not waited for.
    for (RoundTripField& field : fields)
        field.revealed = true;
    return fields;
}

// A stored, approved plan from its last step: back to the first, then each step and on; the change asks why.
QList<RoundTripField> planEditFields()
{
    // The plan opens on step 4, so four presses back reach the first step, and four of the main
    // button return to the last, where it saves. The list adds no item: the unit price is typed
    // over that of the plan's first existing line. Two presses in a row pass a step that this edit
    // leaves alone. The duration, quantity and final value are not touched either.
    QList<RoundTripField> fields { moneyNextStep("planFormBack"), moneyNextStep("planFormBack"),
        moneyNextStep("planFormBack"), moneyNextStep("planFormBack"),
        { .name = "planTitle",
            .typed = "Reabilitação, clareamento e manutenção",
            .key = "title",
            .stored = "Reabilitação, clareamento e manutenção",
            .unusual = moneyLongName,
            .unusualShown = moneyLongName },
        { .name = "planDescription",
            .input = RoundTripInput::textArea,
            .typed = "Manutenção a cada seis meses.",
            .key = "description",
            .stored = "Manutenção a cada seis meses.",
            .unusual = QJsonValue(QJsonValue::Undefined),
            .unusualShown = "" },
        moneyNextStep("planFormMain"),
        { .name = "planItemUnitPrice",
            .typed = "35000",
            .key = "items.0.price_amount_cents",
            .stored = 35000,
            .shown = moneyShown("350,00") },
        moneyNextStep("planFormMain"), moneyNextStep("planFormMain"),
        { .name = "plan-fee",
            .typed = "25000",
            .key = "pricing.fee_total_cents",
            .stored = 25000,
            .shown = moneyShown("250,00") },
        moneyNextStep("planFormMain") };
    // The list's fields lie on steps that are out of sight when the page opens on its last one.
    // Marking them all at once also covers fields added later, which a flag on each entry could
    // miss.
    for (RoundTripField& field : fields)
        field.revealed = true;
    return fields;
}

// An approved plan asks for a reason before the change is saved. This tells the check which dialog
// to expect, where to type and what to press; without it the save would stay behind an unanswered
// question.
const RoundTripQuestion planEditReason { .dialog = "planReasonDialog",
    .field = "planReasonField",
    .typed = "Valor da restauração revisto com a paciente.",
    .button = "planReasonConfirm" };

// ---- The default emitter's profile, on the fiscal page's configuration tab ------------------------------

void openFiscalProfile(const RoundTripHost& on, const QString&)
{
    // The id is ignored because the screen chooses its own emitter. The form's "em1" says which
    // stored record to compare, so it has to be the emitter this page opens on.
    auto* screen = new FiscalScreen;
    on.show(screen);
    // The configuration can be changed only once the page's state allows it. Waiting for that
    // before the tab is switched keeps the fields from being filled in while they are still locked
    // or about to be loaded.
    EXPECT_TRUE(waitUntil([screen] { return screen->state().configEditable(); }));
    // Index 1 is the configuration tab, the one that holds the fields and the save button this
    // form names. A tab put before it would need a new index here.
    screen->tabBar()->setCurrentIndex(1);
}

// For profile fields that store exactly what is typed. Leaving out `unusual` means no odd value is
// tried for that field; the two that pass one try a long name and a null.
RoundTripField fiscalText(
    const char* key, const char* typed, std::optional<QJsonValue> unusual = std::nullopt, QString unusualShown = {})
{
    // One key gives both names: "cnae" is looked for in the widget `fiscal_cnae` and in the record
    // at `profile.cnae`. The typed text goes through UTF-8 because it may hold accents, while the
    // keys are plain ASCII. A field whose widget is named otherwise, such as the tax regime, is
    // written out in full in the list.
    return { .name = QStringLiteral("fiscal_") + QLatin1String(key),
        .typed = QString::fromUtf8(typed),
        .key = QStringLiteral("profile.") + QLatin1String(key),
        .stored = QString::fromUtf8(typed),
        .unusual = std::move(unusual),
        .unusualShown = std::move(unusualShown) };
}

QList<RoundTripField> fiscalProfileFields()
{
    // Codes and numbers such as the registration, the city code and the street number are kept as
    // text, punctuation and all. The tax regime is the exception among the short fields: its label
    // "MEI" is stored as the code "mei". A null complement or a null remark must show as an empty
    // field. The keys all start with `profile.` because the values sit in a nested object of the
    // emitter's record.
    return {
        fiscalText("legal_name", "Clínica Odontológica Conceição Ltda", moneyLongName, moneyLongName),
        fiscalText("municipal_registration", "7654321-0"),
        { .name = "fiscalTaxRegime",
            .input = RoundTripInput::select,
            .typed = "MEI",
            .key = "profile.tax_regime",
            .stored = "mei" },
        fiscalText("cnae", "8630-5/04"),
        fiscalText("city_name", "São José dos Campos"),
        fiscalText("city_ibge_code", "3549904"),
        fiscalText("address_street", "Rua Conselheiro Rodrigues Alves"),
        fiscalText("address_number", "1250"),
        fiscalText("address_complement", "Sala 4 — térreo", QJsonValue(QJsonValue::Null), ""),
        fiscalText("address_neighborhood", "Vila Adyana"),
        fiscalText("default_service_description", "Serviços odontológicos e de estética"),
        fiscalText("rps_serie", "B"),
        { .name = "fiscalObservacoes",
            .input = RoundTripInput::textArea,
            .typed = "Dispensada de retenção conforme art. 3º.",
            .key = "profile.observacoes",
            .stored = "Dispensada de retenção conforme art. 3º.",
            .unusual = QJsonValue(QJsonValue::Null),
            .unusualShown = "" },
    };
}

// ---- A rule that sends a patient's or a procedure's charges to one of the connected accounts ---------------

void openRoutingRule(const RoundTripHost& on, const QString&)
{
    // Filled from the store directly, not through an API, and handed to the dialog as the choices
    // it can offer.
    JsonList accounts;
    for (const QJsonValue& account : on.store.all(QStringLiteral("patient_payment_accounts"))) {
        // Accounts in another state are left out, so the select offers connected ones alone. The
        // account the rules choose, "pa2", therefore has to be stored as connected or its label
        // would not be found.
        if (account.toObject().value(u"status").toString() == u"connected")
            accounts.append(account.toObject());
    }
    whileAlive(on.window, showRoutingRuleDialog(on.window, accounts), [](FormDialogEnd) {});
}

// Two forms share this, one for each kind of rule. They differ in how the scope is given and end
// with the same account.
QList<RoundTripField> routingRuleFields(bool procedure)
{
    QList<RoundTripField> fields;
    // The kind has to be switched to the procedure before the procedure's select appears, so the
    // order of these two entries matters. `scope_id` is stored as the text "106", though a budget
    // item keeps the same procedure as the number 106.
    if (procedure) {
        fields.append({ .name = "routingRuleScope",
            .input = RoundTripInput::select,
            .typed = "Procedimento",
            .key = "scope_type",
            .stored = "procedure" });
        fields.append({ .name = "routingRuleProcedure",
            .input = RoundTripInput::select,
            .typed = "Clareamento dental",
            .key = "scope_id",
            .stored = "106",
            .revealed = true });
    } else {
        // The patient is the kind the dialog starts with, so no scope is chosen; the form checks
        // instead that `scope_type` was stored as "patient". Here too the id is kept as text: "2",
        // not 2.
        fields.append({ .name = "routingRulePatient",
            .input = RoundTripInput::patient,
            .typed = "José Carlos",
            .key = "scope_id",
            .stored = "2" });
    }
    fields.append({ .name = "routingRuleAccount",
        .input = RoundTripInput::select,
        .typed = "Dr. Bruno (repasse)",
        .key = "payment_account_id",
        .stored = "pa2" });
    return fields;
}

// ---- An amount a patient paid, spread over the open charges it was opened with --------------------------

void openReceivePatientPayment(const RoundTripHost& on, const QString& entryId)
{
    // The entry is taken from the store as it is. The dialog receives the open charges from its
    // caller, so one entry in the list means the whole payment goes to that one.
    const std::optional<QJsonObject> entry = on.store.find(QStringLiteral("financial_entries"), entryId);
    // Stops this opener before the empty optional is dereferenced below. ASSERT_TRUE returns from
    // the function it is in, which is why the openers that use it must return void.
    ASSERT_TRUE(entry.has_value());
    // The payment belongs to patient "1" and is opened with a single charge, the same entry the
    // form expects as the payment's `entry_id`.
    whileAlive(on.window, showReceivePatientPaymentDialog(on.window, QStringLiteral("1"), { *entry }, {}), [](bool) {});
}

QList<RoundTripField> receivePatientPaymentFields()
{
    // The method is chosen before the destination. The account is read from `bank_account_id` on
    // the payment itself, whereas the expense forms look inside the first split. The 25000 cents
    // are typed whole, with no separator.
    return {
        { .name = "receive-amount", .typed = "25000", .key = "amount_cents", .stored = 25000 },
        { .name = "receiveDate",
            .input = RoundTripInput::date,
            .typed = "14/12/2026",
            .key = "paid_at",
            .stored = "2026-12-14" },
        { .name = "receiveMethod",
            .input = RoundTripInput::select,
            .typed = "Transferência",
            .key = "payment_method",
            .stored = "bank_transfer" },
        { .name = "receiveDestination",
            .input = RoundTripInput::select,
            .typed = "Itaú — conta corrente",
            .key = "bank_account_id",
            .stored = "ba1" },
        { .name = "receiveNotes",
            .input = RoundTripInput::textArea,
            .typed = "Transferido pela filha da paciente.",
            .key = "notes",
            .stored = "Transferido pela filha da paciente." },
    };
}

// ---- A charge posted for an appointment that had none ----------------------------------------------------

void openChargeAppointment(const RoundTripHost& on, const QString&)
{
    // The appointment is fixed to "1" and the id passed in is ignored. The form expects the new
    // entry to carry `appointment_id` 1, so the two have to be changed together.
    const std::optional<QJsonObject> appointment = on.store.find(QStringLiteral("appointments"), QStringLiteral("1"));
    ASSERT_TRUE(appointment.has_value());
    JsonList income;
    // The counterpart of the filter in openExpense: a charge to a patient is income, so the dialog
    // is offered income categories alone. "fc1", which the fields choose, must be one of them.
    for (const QJsonValue& category : on.store.all(QStringLiteral("financial_categories"))) {
        if (category.toObject().value(u"type").toString() == u"income")
            income.append(category.toObject());
    }
    // The patient is given as the text "8", and the entry must store it as the number 8. The
    // outcome object is shared because the dialog may outlive this function, which returns while
    // it is still open; nothing here reads it.
    auto* dialog = new ChargeAppointmentDialog(
        on.window, *appointment, income, QStringLiteral("8"), QDate(2026, 12, 16), std::make_shared<ChargeOutcome>());
    // Shown through the general dialog runner and not a helper of its own, so the dialog's key has
    // to be passed explicitly.
    whileAlive(on.window, runAppDialog(dialog, ChargeAppointmentDialog::dialogKey), [](std::optional<QVariant>) {});
}

QList<RoundTripField> chargeAppointmentFields()
{
    // The description, amount and due date are typed over whatever the appointment suggests, and
    // the entry must keep the typed ones. The category's label is stored as its id "fc1", and the
    // method as the code "cheque".
    return {
        { .name = "chargeDescription",
            .typed = "Avaliação inicial — Sr. João",
            .key = "description",
            .stored = "Avaliação inicial — Sr. João" },
        { .name = "chargeAmount", .typed = "18000", .key = "amount_cents", .stored = 18000 },
        { .name = "chargeDue",
            .input = RoundTripInput::date,
            .typed = "08/01/2027",
            .key = "due_date",
            .stored = "2027-01-08" },
        { .name = "chargeCategory",
            .input = RoundTripInput::select,
            .typed = "Consultas",
            .key = "category_id",
            .stored = "fc1" },
        { .name = "chargeMethod",
            .input = RoundTripInput::select,
            .typed = "Cheque",
            .key = "payment_method",
            .stored = "cheque" },
    };
}

// ---- A receiving account opened in the clinic's name, as a company or as a person -------------------------

void openOpenAccount(const RoundTripHost& on, const QString&)
{
    // Opened with nothing prefilled, so the fields that follow have to supply all the account is
    // checked for.
    whileAlive(on.window, showOpenAccountDialog(on.window, {}), [](bool) {});
}

RoundTripField openAccountText(const char* key, const char* typed, QJsonValue stored)
{
    // The key serves twice, in the widget's name and in the record, as in fiscalText but with no
    // nested object. The stored value is given apart from the typed text because they can differ:
    // a birth date is typed as digits and stored year first, and an income is stored as a number.
    return { .name = QStringLiteral("openAccount_") + QLatin1String(key),
        .typed = QString::fromUtf8(typed),
        .key = QLatin1String(key),
        .stored = std::move(stored) };
}

// The same dialog is filled in for a company or for a person. The document's length tells them
// apart: 14 digits for a company and 11 for a person. What follows it differs as well, while the
// name and the contact and address fields are common to both.
QList<RoundTripField> openAccountFields(bool company)
{
    QList<RoundTripField> fields { openAccountText(
        "name", "Clínica Sorriso Conceição Ltda", "Clínica Sorriso Conceição Ltda") };
    if (company) {
        fields.append(openAccountText("document", "11222333000181", "11222333000181"));
        // Appears once a company's document has been typed, so it has to come after it. The label
        // is stored as the code "LIMITED".
        fields.append({ .name = "openAccountCompanyType",
            .input = RoundTripInput::select,
            .typed = "Sociedade limitada (LTDA)",
            .key = "company_type",
            .stored = "LIMITED",
            .revealed = true });
    } else {
        fields.append(openAccountText("document", "52998224725", "52998224725"));
        // Asked of a person in place of the company type. Eight digits are typed, day first, and
        // the record holds the date with dashes, year first.
        fields.append(openAccountText("birth_date", "15031985", "1985-03-15"));
    }
    fields.append(openAccountText("email", "financeiro@sorrisoconceicao.com.br", "financeiro@sorrisoconceicao.com.br"));
    fields.append(openAccountText("mobile_phone", "27999990000", "27999990000"));
    // The typed digits count cents, but the record holds whole currency units: 5000000 becomes
    // 50000.0. This is unlike the `_cents` fields of the other forms, which store the digits as
    // they are typed.
    fields.append(openAccountText("income_value", "5000000", 50000.0));
    fields.append(openAccountText("postal_code", "29101010", "29101010"));
    fields.append(openAccountText("address", "Avenida Champagnat", "Avenida Champagnat"));
    // The street number is text, as are the postal code and the phone. Expecting the number 911
    // instead of "911" would fail on the JSON type.
    fields.append(openAccountText("address_number", "911", "911"));
    fields.append(openAccountText("province", "Praia da Costa", "Praia da Costa"));
    fields.append(openAccountText("complement", "Sala 1204", "Sala 1204"));
    return fields;
}

// ---- Changes made to a stored record by a dialog that does not open it again --------------------------------

void openRefund(const RoundTripHost& on, const QString& chargeId)
{
    // The dialog is told the charge's full amount, 100000 cents. The form then ticks the partial
    // refund and types 35000, which is less than that amount; the tick comes first because the
    // amount field depends on it.
    whileAlive(on.window, showRefundDialog(on.window, chargeId, 100000, QStringLiteral("Maria Aparecida")),
        [](FormDialogEnd) {});
}

void openCancelNfse(const RoundTripHost& on, const QString& id)
{
    // The invoice is read as stored JSON and has to become the model the dialog takes. The check
    // below guards the dereference that the conversion needs.
    const std::optional<QJsonObject> invoice = on.store.find(QStringLiteral("fiscal_invoices"), id);
    ASSERT_TRUE(invoice.has_value());
    whileAlive(on.window, CancelNfseDialog::show(on.window, NfseInvoice::fromJson(*invoice)), [](bool) {});
}

void openAccountName(const RoundTripHost& on, const QString& id)
{
    // The dialog takes the account's present label as text and not the record, so it is looked up
    // first. Reopening it after a save therefore shows what the store holds by then, which is how
    // the unusual long name can be checked.
    const std::optional<QJsonObject> account = on.store.find(QStringLiteral("patient_payment_accounts"), id);
    ASSERT_TRUE(account.has_value());
    whileAlive(
        on.window, showAccountNameDialog(on.window, id, account->value(u"label").toString()), [](FormDialogEnd) {});
}

// ---- An anticipation of the first pending card receivable, chosen on its section -----------------------

// The receivable `id` (the first listed when none) chosen in its row, then the section's button pressed.
void actOnReceivable(const RoundTripHost& on, const QString& id, const QString& button)
{
    // The section is a part of a page, shown here on its own. It has to be visible before the
    // clicks further down, as they are aimed at positions in its table.
    auto* section = new CardReceivablesSection;
    on.show(section);
    // The rows arrive after the section is shown. This wait also protects the next line, since
    // taking the first record of an empty list is not allowed.
    ASSERT_TRUE(waitUntil([section] { return section->table()->model()->rowCount() > 0; }));
    const QJsonObject first = section->table()->model()->records().first();
    // The receivable is ticked as a user ticks it: a click on its box.
    const QString wanted = id.isEmpty() ? dev::DemoStore::idText(first.value(u"id")) : id;
    // Two views of the same rows are used: the model has the records as loaded, and the proxy has
    // them as filtered and ordered on the screen. The default receivable comes from the model, and
    // its row is then found in the proxy.
    DataTable* table = section->table();
    // Walks the rows as shown, because the click needs a row number the view understands; the
    // model's own row could point at another receivable once a filter or an order applies. The
    // record is read from the first column through `RecordRole`, and the click goes to the middle
    // of that cell, where the box is.
    for (int row = 0; row < table->proxy()->rowCount(); ++row) {
        const QJsonObject record = table->proxy()->index(row, 0).data(JsonRecordModel::RecordRole).toJsonObject();
        if (dev::DemoStore::idText(record.value(u"id")) == wanted)
            QTest::mouseClick(table->view()->viewport(), Qt::LeftButton, {}, table->shownCellRect(row, 0).center());
    }
    // Found by its object name, which is why the callers pass a name and not a label. A wrong name
    // gives null, caught by the check on the next line.
    auto* action = section->findChild<QPushButton*>(button);
    // The button becomes usable once a receivable is ticked, so this wait also proves that the
    // click took effect. The null check stands first: if it fails, the wait is not run and the
    // pointer not used.
    ASSERT_TRUE(action && waitUntil([action] { return action->isEnabled(); }));
    QTest::mouseClick(action, Qt::LeftButton);
}

void openAnticipation(const RoundTripHost& on, const QString&)
{
    // An empty id makes the helper take the first receivable listed. The dialog that the button
    // opens is the form to be filled in, so nothing is shown from here directly.
    actOnReceivable(on, {}, QStringLiteral("receivablesAnticipate"));
}

void openMarkReceived(const RoundTripHost& on, const QString& id)
{
    // Here the receivable matters, because the form compares the same record, "cr3", after it has
    // been marked as received.
    actOnReceivable(on, id, QStringLiteral("receivablesReceive"));
}

QList<RoundTripField> anticipationFields()
{
    // The 100 cents are the amount that reached the account, typed by hand in place of any figure
    // the dialog suggests. The day and the account are stored beside it on the anticipation, the
    // account as its id "ba1".
    return {
        { .name = "landedAmount", .typed = "100", .key = "received_cents", .stored = 100 },
        { .name = "landedDay",
            .input = RoundTripInput::date,
            .typed = "15/12/2026",
            .key = "received_at",
            .stored = "2026-12-15" },
        { .name = "landedAccount",
            .input = RoundTripInput::select,
            .typed = "Itaú — conta corrente",
            .key = "bank_account_id",
            .stored = "ba1" },
    };
}

// The field lists are built when the program starts, in the order of this file, so constants they
// use, such as `moneyLongName` and the reason questions, have to be defined above the table.
// Without a `recordId` a form starts empty. With `createsOnly`, the `recordId` names what the form
// is opened on, not the record it makes: "fe46" is the expense, and the payment is the new record.
// `storedFromOpening` holds values nobody types but the record must have. Designated initialisers
// must keep the struct's member order.
const RoundTripForm moneyRoundTripForms[] = {
    { .name = "income_entry_new",
        .collection = "financial_entries",
        .open = openIncomeEntry,
        .formName = "financialEntryDialog",
        .saveButton = "entrySave",
        .fields = incomeEntryFields(false) },
    { .name = "income_entry_edit",
        .collection = "financial_entries",
        .recordId = "fe1",
        .open = openIncomeEntry,
        .formName = "financialEntryDialog",
        .saveButton = "entrySave",
        .fields = incomeEntryFields(true) },
    { .name = "expense_new",
        .collection = "financial_entries",
        .open = openExpense,
        .formName = "expenseFormDialog",
        .saveButton = "expenseSave",
        .fields = expenseFields() },
    { .name = "expense_edit",
        .collection = "financial_entries",
        .recordId = "fe57",
        .open = openExpense,
        .formName = "expenseFormDialog",
        .saveButton = "expenseSave",
        .fields = expenseFields() },
    { .name = "expense_instalments",
        .collection = "financial_entries",
        .open = openExpense,
        .formName = "expenseFormDialog",
        .saveButton = "expenseSave",
        .fields = expenseInstalmentFields() },
    { .name = "expense_recurrence",
        .collection = "financial_entries",
        .open = openExpense,
        .formName = "expenseFormDialog",
        .saveButton = "expenseSave",
        .fields = expenseRecurrenceFields() },
    { .name = "bank_account_new",
        .collection = "bank_accounts",
        .open = openBankAccount,
        .formName = "bankAccountDialog",
        .saveButton = "bankAccountSave",
        .fields = bankAccountFields(false) },
    { .name = "bank_account_edit",
        .collection = "bank_accounts",
        .recordId = "ba2",
        .open = openBankAccount,
        .formName = "bankAccountDialog",
        .saveButton = "bankAccountSave",
        .fields = bankAccountFields(true) },
    { .name = "card_machine_new",
        .collection = "card_machines",
        .open = openCardMachine,
        .formName = "cardMachineDialog",
        .saveButton = "cardMachineSave",
        .fields = cardMachineFields() },
    { .name = "card_machine_edit",
        .collection = "card_machines",
        .recordId = "cm1",
        .open = openCardMachine,
        .formName = "cardMachineDialog",
        .saveButton = "cardMachineSave",
        .fields = cardMachineFields() },
    { .name = "financial_category_new",
        .collection = "financial_categories",
        .open = openCategory,
        .formName = "financialCategoryDialog",
        .saveButton = "categorySave",
        .fields = categoryFields(false) },
    { .name = "financial_category_edit",
        .collection = "financial_categories",
        .recordId = "fc6",
        .open = openCategoryWithType,
        .formName = "financialCategoryDialog",
        .saveButton = "categorySave",
        .fields = categoryFields(true) },
    { .name = "revenue_standalone_wizard",
        .collection = "financial_entries",
        .open = openStandaloneRevenue,
        .formName = "standaloneRevenueWizard",
        .saveButton = "revenueWizardSubmit",
        .createsOnly = true,
        .storedFromOpening = { { "patient_id", 141 }, { "patient_name", "Caio Dias Correia" } },
        .fields = standaloneRevenueFields() },
    { .name = "revenue_plan_wizard",
        .collection = "financial_entries",
        .open = openPlanRevenue,
        .formName = "planRevenueWizard",
        .saveButton = "revenueWizardSubmit",
        .createsOnly = true,
        .storedFromOpening = { { "patient_id", 141 } },
        .fields = planRevenueFields() },
    { .name = "register_payment_card",
        .collection = "financial_payments",
        .recordId = "fe1",
        .open = openRegisterPayment,
        .formName = "registerPaymentDialog",
        .saveButton = "registerPaymentSubmit",
        .createsOnly = true,
        .storedFromOpening = { { "entry_id", "fe1" } },
        .fields = cardPaymentFields() },
    // The method and account the receivable was made with are not asked again: the amount alone is typed.
    { .name = "register_payment_as_made",
        .collection = "financial_payments",
        .recordId = "fe1",
        .open = openRegisterPayment,
        .formName = "registerPaymentDialog",
        .saveButton = "registerPaymentSubmit",
        .createsOnly = true,
        .storedFromOpening
        = { { "entry_id", "fe1" }, { "payment_method", "pix" }, { "splits.0.bank_account_id", "ba1" } },
        .fields = { { .name = "splitAmount", .typed = "25000", .key = "amount_cents", .stored = 25000 } } },
    { .name = "pay_expense",
        .collection = "financial_payments",
        .recordId = "fe46",
        .open = openPayExpense,
        .formName = "payExpenseDialog",
        .saveButton = "payExpenseSubmit",
        .createsOnly = true,
        .storedFromOpening = { { "entry_id", "fe46" } },
        .fields = payExpenseFields() },
    { .name = "bulk_pay_expenses",
        .collection = "financial_payments",
        .open = openBulkPay,
        .formName = "bulkPayExpensesDialog",
        .saveButton = "bulkSubmit",
        .createsOnly = true,
        .storedFromOpening = { { "entry_id", "fe46" } },
        .fields = bulkPayFields() },
    chargeForm("charge_pix", chargeFields("pix")),
    chargeForm("charge_boleto", chargeFields("boleto")),
    chargeForm("charge_link", chargeFields("link")),
    chargeForm("charge_saved_card", savedCardChargeFields()),
    { .name = "withdraw_to_pix_key",
        .collection = "account_transfers",
        .open = openWithdraw,
        .formName = "withdrawDialog",
        .saveButton = "withdrawSend",
        .createsOnly = true,
        .storedFromOpening = { { "operation_type", "PIX" } },
        .fields = withdrawFields() },
    { .name = "pay_bill_scheduled",
        .collection = "bill_payments",
        .recordId = "fe46",
        .open = openPayBill,
        .formName = "payBillDialog",
        .saveButton = "payBillPay",
        .createsOnly = true,
        .storedFromOpening = { { "financial_entry_id", "fe46" }, { "status", "SCHEDULED" } },
        .fields = payBillFields() },
    { .name = "budget_new",
        .collection = "patient_budgets",
        .open = openBudget,
        .formName = "budgetCreateDialog",
        .editFormName = "budgetEditScreen",
        .saveButton = "budgetCreate",
        .editSaveButton = "budgetEditForward",
        .saveAsks = budgetEditReason,
        .fields = budgetNewFields() },
    { .name = "budget_edit",
        .collection = "patient_budgets",
        .recordId = "5201",
        .open = openBudget,
        .formName = "budgetEditScreen",
        .saveButton = "budgetEditForward",
        .saveAsks = budgetEditReason,
        .fields = budgetEditFields() },
    { .name = "nfse_free_invoice",
        .collection = "fiscal_invoices",
        .open = openEmitNfse,
        .formName = "emitNfseDialog",
        .saveButton = "emitNfseSubmit",
        .createsOnly = true,
        .fields = emitNfseFields() },
    { .name = "pix_static_qr_code",
        .collection = "pix_qr_codes",
        .open = openPixReceive,
        .formName = "pixReceiveDialog",
        .saveButton = "pixQrGenerate",
        .createsOnly = true,
        .staysOpen = true,
        .storedFromOpening = { { "address_key", moneyPixKey } },
        .fields = pixQrFields() },
    { .name = "treatment_plan",
        .collection = "treatment_plans",
        .open = openPlanForm,
        .formName = "treatmentPlanFormScreen",
        .saveButton = "planFormMain",
        .storedFromOpening = { { "patient_id", 2 } },
        .fields = planFormFields() },
    { .name = "treatment_plan_edit",
        .collection = "treatment_plans",
        .recordId = "1",
        .open = openPlanForm,
        .formName = "treatmentPlanFormScreen",
        .saveButton = "planFormMain",
        .saveAsks = planEditReason,
        .fields = planEditFields() },
    { .name = "fiscal_emitter_profile",
        .collection = "fiscal_emissores",
        .recordId = "em1",
        .open = openFiscalProfile,
        .formName = "fiscalConfigTab",
        .saveButton = "fiscalConfigSave",
        .fields = fiscalProfileFields(),
        // The emitter's own name is its profile's.
        .unusualRecord = { { "legal_name", moneyLongName } },
        .sentAs = "profile" },
    { .name = "routing_rule_patient",
        .collection = "payment_routing_rules",
        .open = openRoutingRule,
        .formName = "routingRuleDialog",
        .saveButton = "routingRuleSave",
        .createsOnly = true,
        .storedFromOpening = { { "scope_type", "patient" } },
        .fields = routingRuleFields(false) },
    { .name = "routing_rule_procedure",
        .collection = "payment_routing_rules",
        .open = openRoutingRule,
        .formName = "routingRuleDialog",
        .saveButton = "routingRuleSave",
        .createsOnly = true,
        // The rule keeps the name of what it is for beside its id.
        .storedFromOpening = { { "scope_label", "Clareamento dental" } },
        .fields = routingRuleFields(true) },
    { .name = "receive_patient_payment",
        .collection = "financial_payments",
        .recordId = "fe1",
        .open = openReceivePatientPayment,
        .formName = "receivePatientPaymentDialog",
        .saveButton = "receive-submit",
        .createsOnly = true,
        .storedFromOpening = { { "entry_id", "fe1" } },
        .fields = receivePatientPaymentFields() },
    { .name = "charge_appointment",
        .collection = "financial_entries",
        .open = openChargeAppointment,
        .formName = "chargeAppointmentDialog",
        .saveButton = "chargeSave",
        .createsOnly = true,
        .storedFromOpening = { { "patient_id", 8 }, { "appointment_id", 1 } },
        .fields = chargeAppointmentFields() },
    { .name = "open_account_company",
        .collection = "patient_payment_accounts",
        .open = openOpenAccount,
        .formName = "openAccountDialog",
        .saveButton = "openAccountSubmit",
        .createsOnly = true,
        .fields = openAccountFields(true) },
    { .name = "open_account_person",
        .collection = "patient_payment_accounts",
        .open = openOpenAccount,
        .formName = "openAccountDialog",
        .saveButton = "openAccountSubmit",
        .createsOnly = true,
        .fields = openAccountFields(false) },
    { .name = "charge_refund_partial",
        .collection = "patient_charges",
        .recordId = "ch2",
        .open = openRefund,
        .formName = "refundDialog",
        .saveButton = "refundSubmit",
        .storedFromOpening = { { "status", "cancelled" } },
        .fields = { { .name = "refundPartial", .input = RoundTripInput::check, .typed = "sim" },
            { .name = "refundAmount", .typed = "35000", .key = "refunded_cents", .stored = 35000, .revealed = true },
            { .name = "refundReason",
                .typed = "Sessão cancelada pela paciente",
                .key = "refund_description",
                .stored = "Sessão cancelada pela paciente" } },
        .editsOnly = true },
    { .name = "nfse_cancel",
        .collection = "fiscal_invoices",
        .recordId = "nf1",
        .open = openCancelNfse,
        .formName = "cancelNfseDialog",
        .saveButton = "cancelNfseSubmit",
        .storedFromOpening = { { "status", "pending_cancel" } },
        .fields = { { .name = "cancelNfseReason",
            .input = RoundTripInput::textArea,
            .typed = "Valor lançado em duplicidade — nota reemitida.",
            .key = "cancel_reason",
            .stored = "Valor lançado em duplicidade — nota reemitida." } },
        .editsOnly = true },
    { .name = "receiving_account_name",
        .collection = "patient_payment_accounts",
        .recordId = "pa2",
        .open = openAccountName,
        .formName = "accountNameDialog",
        .saveButton = "accountNameSave",
        .fields = { { .name = "accountNameField",
            .typed = "Dr. Bruno — repasse de implantes",
            .key = "label",
            .stored = "Dr. Bruno — repasse de implantes",
            .unusual = moneyLongName,
            .unusualShown = moneyLongName } } },
    { .name = "card_anticipation",
        .collection = "card_anticipations",
        .open = openAnticipation,
        .formName = "anticipationDialog",
        .saveButton = "anticipationConfirm",
        .createsOnly = true,
        .fields = anticipationFields() },
    { .name = "card_receivable_received",
        .collection = "card_receivables",
        .recordId = "cr3",
        .open = openMarkReceived,
        .formName = "markReceivedDialog",
        .saveButton = "markReceivedConfirm",
        .storedFromOpening = { { "status", "received" } },
        .fields = { { .name = "landedDay",
            .input = RoundTripInput::date,
            .typed = "14/12/2026",
            .key = "received_at",
            .stored = "2026-12-14" } },
        .editsOnly = true },
};

// Joins the shared round-trip fixture with GoogleTest's parameter support. It adds nothing of its
// own: the steps live in the fixture, and what makes each case different is the table row.
class MoneyFormRoundTrips : public FormRoundTripTest, public ::testing::WithParamInterface<RoundTripForm>
{
};

} // namespace

// One body for the whole table. Each row becomes a separate test, so a form that fails does not
// keep the others from running, and one can be run alone by its name.
TEST_P(MoneyFormRoundTrips, StoresWhatWasTypedAndKeepsItUntouched) { checkRoundTrip(GetParam()); }

// The row's `name` ends the test's name, as in
// `MoneyForms/MoneyFormRoundTrips.StoresWhatWasTypedAndKeepsItUntouched/expense_new`. GoogleTest
// wants these names unique and made of ASCII letters, digits and underscores, so two rows with the
// same name, or one with a space or a dash, would be refused when the tests start.
INSTANTIATE_TEST_SUITE_P(MoneyForms, MoneyFormRoundTrips, ::testing::ValuesIn(moneyRoundTripForms),
    [](const ::testing::TestParamInfo<RoundTripForm>& info) { return std::string(info.param.name); });

} // namespace oravela::tests
