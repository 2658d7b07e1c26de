// The money forms' round trips: entries, wizards, payments and charges, budgets and plans, invoices,
// insurers and guides, stock and the procedures' catalogue (see form_round_trip.h). A new form is a new entry.

#include "core/api/access_member/access_member_api.h"
#include "core/api/financial/financial_api.h"
#include "core/api/financial_register/financial_register_api.h"
#include "core/async/while_alive.h"
#include "core/state/provider_scope.h"
#include "features/financial/expense_dialogs.h"
#include "features/financial/financial_entry_dialogs.h"
#include "features/financial/widgets/bank_account_dialog.h"
#include "features/financial/widgets/card_machine_dialog.h"
#include "features/financial/widgets/financial_category_dialog.h"

#include "dev_context.h"
#include "form_round_trip.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QJsonArray>

#include <gtest/gtest.h>

namespace oravela::tests {

namespace {

QString moneyShown(const char* amount) { return QStringLiteral("R$\u00A0") + QString::fromUtf8(amount); }

// A name at the length people do type, with every kind of accent.
const QString moneyLongName = QStringLiteral(
    "Maria da Conceição Araújo Gonçalves de Magalhães Brandão Ênio Müller Ñúñez Ícaro Ôtto Ãngela Üwe Ástrid");

// The largest amount the forms are asked to keep, in cents.
constexpr qint64 moneyLargestCents = 999999999;

// ---- Financial entries ---------------------------------------------------------------------------------

void openIncomeEntry(const RoundTripHost& on, const QString& id)
{
    FinancialEntryInputs inputs;
    inputs.categories = waitForTask(readProvider(financialRegisterApiProvider).getFinancialCategories());
    inputs.members = waitForTask(readProvider(accessMemberApiProvider).getMembers());
    if (!id.isEmpty())
        inputs.entry = waitForTask(readProvider(financialApiProvider).getFinancialEntry(id));
    whileAlive(on.window, showFinancialEntryDialog(on.window, inputs), [](std::optional<FinancialEntryOutcome>) {});
}

QList<RoundTripField> incomeEntryFields(bool editing)
{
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
    if (editing) {
        fields.append({ .name = "entryStatus",
            .input = RoundTripInput::select,
            .typed = "Cancelado",
            .key = "status",
            .stored = "cancelled" });
        return fields;
    }
    fields.append({ .name = "entryInvoice",
        .input = RoundTripInput::select,
        .typed = "Emitir ao quitar (NF pré-pronta)",
        .key = "nfse_mode",
        .stored = "on_paid",
        .creatingOnly = true });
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
    fields.append({ .name = "entryReminder",
        .input = RoundTripInput::check,
        .typed = "sim",
        .key = "reminder_enabled",
        .stored = true,
        .creatingOnly = true });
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
    ExpenseFormInputs inputs;
    for (const QJsonObject& category :
        waitForTask(readProvider(financialRegisterApiProvider).getFinancialCategories())) {
        if (category.value(u"type").toString() == u"expense")
            inputs.categories.append(category);
    }
    if (!id.isEmpty())
        inputs.entry = waitForTask(readProvider(financialApiProvider).getFinancialEntry(id));
    whileAlive(on.window, showExpenseFormDialog(on.window, inputs), [](std::optional<ExpenseFormOutcome>) {});
}

QList<RoundTripField> expenseFields()
{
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
    if (id.isEmpty())
        return std::nullopt;
    return on.store.find(QString::fromLatin1(collection), id);
}

// The settings read the accounts through their list, as the tiles show them.
std::optional<QJsonObject> moneyListed(JsonList records, const QString& id)
{
    for (const QJsonObject& record : records) {
        if (dev::DemoStore::idText(record.value(u"id")) == id)
            return record;
    }
    return std::nullopt;
}

void openBankAccount(const RoundTripHost& on, const QString& id)
{
    std::optional<QJsonObject> account;
    if (!id.isEmpty())
        account = moneyListed(waitForTask(readProvider(financialRegisterApiProvider).getBankAccounts()), id);
    whileAlive(on.window, showBankAccountDialog(on.window, account), [](bool) {});
}

QList<RoundTripField> bankAccountFields(bool editing)
{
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
    fields.append({ .name = "bankInitial",
        .typed = "-85000",
        .key = "initial_balance_cents",
        .stored = -85000,
        .shown = QStringLiteral("-") + moneyShown("850,00"),
        .unusual = -moneyLargestCents,
        .unusualShown = QStringLiteral("-") + moneyShown("9.999.999,99") });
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
    const FinancialRegisterApi& registers = readProvider(financialRegisterApiProvider);
    std::optional<QJsonObject> machine;
    if (!id.isEmpty())
        machine = moneyListed(waitForTask(registers.getCardMachines()), id);
    JsonList accounts = waitForTask(registers.getBankAccounts(true));
    whileAlive(on.window, showCardMachineDialog(on.window, machine, std::move(accounts)), [](bool) {});
}

QList<RoundTripField> cardMachineFields()
{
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
    FinancialCategoryTarget target;
    target.type = QStringLiteral("expense");
    target.editing = moneyRecordIn(on, "financial_categories", id);
    whileAlive(on.window, showFinancialCategoryDialog(on.window, target), [](bool) {});
}

// The flat list's edit: the name and the type instead of the colour.
void openCategoryWithType(const RoundTripHost& on, const QString& id)
{
    FinancialCategoryTarget target;
    target.editing = moneyRecordIn(on, "financial_categories", id);
    target.withType = true;
    whileAlive(on.window, showFinancialCategoryDialog(on.window, target), [](bool) {});
}

QList<RoundTripField> categoryFields(bool withType)
{
    QList<RoundTripField> fields { { .name = "categoryName",
        .typed = "Manutenção de equipamentos",
        .key = "name",
        .stored = "Manutenção de equipamentos",
        .unusual = moneyLongName,
        .unusualShown = moneyLongName } };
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
};

class MoneyFormRoundTrips : public FormRoundTripTest, public ::testing::WithParamInterface<RoundTripForm>
{
};

} // namespace

TEST_P(MoneyFormRoundTrips, StoresWhatWasTypedAndKeepsItUntouched) { checkRoundTrip(GetParam()); }

INSTANTIATE_TEST_SUITE_P(MoneyForms, MoneyFormRoundTrips, ::testing::ValuesIn(moneyRoundTripForms),
    [](const ::testing::TestParamInfo<RoundTripForm>& info) { return std::string(info.param.name); });

} // namespace oravela::tests
