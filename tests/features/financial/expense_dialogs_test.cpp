// The expense dialogs driven as a user would against the development service: a new expense in three
// instalments from the 31st, a monthly recurrence, the plan's checks, a refused save, an answer without the
// entry, editing a hidden amount, receipts and new creditors; paying one expense (part of it, a refusal, a
// receipt on a paid one) and several at once, one of which fails. The clinic's day is fixed.

#include "core/api/financial/financial_api.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/fields/app_date_field.h"
#include "core/widgets/fields/app_date_picker.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/files/safe_file_picker.h"
#include "core/widgets/foundation/tab_chain.h"
#include "core/widgets/select/app_select_field.h"
#include "features/financial/expense_dialogs.h"
#include "features/financial/widgets/bulk_pay_expenses_dialog.h"
#include "features/financial/widgets/bulk_pay_row.h"
#include "features/financial/widgets/expense_form_dialog.h"
#include "features/financial/widgets/expense_plan_section.h"
#include "features/financial/widgets/pay_expense_dialog.h"
#include "features/financial/widgets/receipt_attachments_field.h"

#include "lost_answers.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace oravela;
using namespace oravela::tests;

namespace {

// 11:30 on 16 December 2026 at the clinic (UTC−3).
const QDateTime expenseNow(QDate(2026, 12, 16), QTime(14, 30), Qt::UTC);

// Four expense categories in the order the form gets them. The order matters: fc5 comes first, so
// a new expense opens on it. fc13 carries fc12 as its parent, which makes fc12 the one category
// here with a subcategory; the others leave the subcategory field hidden.
JsonList expenseCategories()
{
    JsonList list;
    // Each array item is turned into an object with toObject(), which gives an empty object for a
    // malformed item instead of failing, so a typing slip in this text shows up later as a missing
    // category.
    for (const QJsonValue& value : QJsonDocument::fromJson(R"([
            {"id": "fc5", "name": "Aluguel", "type": "expense"},
            {"id": "fc12", "name": "Contas de consumo", "type": "expense"},
            {"id": "fc13", "name": "Energia elétrica", "type": "expense", "parent_id": "fc12"},
            {"id": "fc6", "name": "Materiais e insumos", "type": "expense"}])")
                                       .array())
        list.append(value.toObject());
    return list;
}

// Answers the files the test put in its folder, as the system's file dialog would.
class ExpenseTestFilePicker : public FilePicker
{
public:
    // Takes the list by reference, not by copy: the picker answers whatever the fixture's list
    // holds when the dialog asks, even if the test fills it after the picker was made. The list
    // must therefore outlive the picker.
    explicit ExpenseTestFilePicker(const QStringList& paths)
        : m_paths(paths)
    {
    }
    // Copies the list as it stands at the moment of the pick. It always holds a value, so a test
    // that never prepared files gets an empty pick, not the missing value that std::optional could
    // also express.
    QCoro::Task<std::optional<QStringList>> choosePaths(QWidget*, FilePickOptions) override { co_return m_paths; }

private:
    // Refers to the fixture's m_picked, which is cleared and refilled in place and never replaced
    // by another list object.
    const QStringList& m_paths;
};

// Shared set-up for the expense form, the single payment and the batch payment. A dialog is opened
// by starting its coroutine; the task's answer lands in formResult or paymentResult, and tests
// wait for that field to hold a value to know the dialog has ended. What was sent is then read
// from the recorded requests, and what was stored by asking the service again. A result field
// still empty means the dialog has not answered yet.
class ExpenseDialogsTest : public ScreenTest
{
protected:
    // The clock and the picker are replaced before any dialog exists, so the due date and the
    // payment date a dialog opens with follow the fixed instant, and an attach button never
    // reaches the system's file dialog.
    void SetUp() override
    {
        ScreenTest::SetUp();
        ClinicClock& clinic = readProvider(clinicClockProvider);
        // Minutes, not hours: −180 turns 14:30 UTC into 11:30 on the same calendar day, so "today"
        // in these tests is 16/12/2026 whatever zone the machine runs in.
        clinic.setOffsetMinutes(-180);
        clinic.setInstantSource([] { return expenseNow; });
        // The test's picker is wrapped in the application's own SafeFilePicker, so attaching still
        // passes through that wrapper. The factory makes a new picker when called, and each one
        // refers to the same m_picked.
        scope().overrideWith(filePickerProvider, [this](ProviderScope&) {
            return std::make_unique<SafeFilePicker>(std::make_unique<ExpenseTestFilePicker>(m_picked));
        });
        resizeWindow(1366, 768);
        session();
        // The host is both the parent handed to the dialogs and the object whileAlive watches, so
        // a dialog's answer is delivered while this widget still exists.
        m_host = show(new QWidget);
    }

    // The files the next pick answers, written with `size` bytes each.
    void nextFiles(const QList<std::pair<QString, qint64>>& files)
    {
        // Replaces the previous pick instead of adding to it. Call this before pressing the attach
        // button, because the picker reads the list at that press.
        m_picked.clear();
        for (const auto& [name, size] : files) {
            // One QFile per turn of the loop: its destructor closes the file, which flushes the
            // bytes to disk before the picker hands the path out. The content is a run of 'x', so
            // the tests vary names and sizes, not real file formats.
            QFile file(m_folder.filePath(name));
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(size, 'x'));
            // fileName() is the full path inside the temporary folder, not the bare name; the
            // folder and its files go away with the fixture.
            m_picked.append(file.fileName());
        }
    }

    // Opens the form and returns it once it is visible, or null when it did not appear in time, so
    // callers assert the pointer before using it. The returned dialog is still waiting for the
    // user; its outcome arrives later in formResult.
    ExpenseFormDialog* openForm(ExpenseFormInputs inputs)
    {
        // A test may open the form twice, as the one on fe65 does; without this reset the second
        // wait for an outcome would end at once with the first form's answer.
        formResult.reset();
        whileAlive(m_host, showExpenseFormDialog(m_host, std::move(inputs)),
            [this](std::optional<ExpenseFormOutcome> outcome) { formResult = std::move(outcome); });
        ExpenseFormDialog* dialog = nullptr;
        // The search runs again on each poll because the dialog may appear after the task has
        // started. The assignment inside the condition keeps the last result, which stays null if
        // the wait runs out.
        waitUntil([&] { return (dialog = visibleDialog<ExpenseFormDialog>()) != nullptr; });
        return dialog;
    }

    // Same pattern for the two payment dialogs, whose tasks both answer a bool. The caller names
    // the dialog type, since it cannot be deduced from the task. A QCoro task starts running when
    // it is created, so the dialog may already be opening when this body begins; the answer still
    // cannot be missed, as the callback is attached below.
    template <typename Dialog> Dialog* openPayment(QCoro::Task<bool> task)
    {
        paymentResult.reset();
        whileAlive(m_host, std::move(task), [this](bool paid) { paymentResult = paid; });
        Dialog* dialog = nullptr;
        waitUntil([&] { return (dialog = visibleDialog<Dialog>()) != nullptr; });
        return dialog;
    }

    // Finds the first descendant, at any depth, with this object name and type. Null means the
    // widget was not built at all, which tests tell apart from a widget that exists but is hidden
    // by using isVisibleTo(). Where several rows share a name, such as expensePlanAmount, the
    // first one found is returned.
    template <typename T> static T* part(QWidget* root, const char* name)
    {
        return root->findChild<T*>(QString::fromLatin1(name));
    }

    // Body of the latest request to this path. An empty object comes back when none was sent as
    // well as when the body itself was empty, so a test that must tell the two apart also needs a
    // count of requests.
    QJsonObject lastBody(const QByteArray& method, const QString& path)
    {
        const auto sent = service().requestsTo(method, path);
        return sent.empty() ? QJsonObject() : sent.back().json().toObject();
    }

    // Reads the entry through the client's API, so calling it again after a save shows what the
    // service holds then. The object returned is a copy: inserting a value into it changes what a
    // dialog opens with, not what is stored.
    QJsonObject demoEntry(const QString& id) { return waitForTask(api().financial().getFinancialEntry(id)); }

    // Fills a new expense: name, amount typed as cents and due date typed as digits.
    void fillExpense(ExpenseFormDialog* dialog, const QString& name, const QString& cents, const QString& due)
    {
        // type() adds to what is in the field, which is right for a name and an amount that start
        // empty. The digits are cents: "20000" is R$ 200,00.
        type(part<QLineEdit>(dialog, "expenseName"), name);
        type(part<QLineEdit>(dialog, "expenseAmount"), cents);
        // The due date opens filled with today's date, so it must be replaced, not added to. The
        // eight digits are day, month and year: "31012027" becomes 31/01/2027.
        retype(part<QLineEdit>(dialog, "expenseDueDate"), due);
    }

    QWidget* m_host = nullptr;
    QTemporaryDir m_folder;
    QStringList m_picked;
    // Two levels with different meanings. The outer optional is empty while the form is open; once
    // it is set, the inner one is empty if the form was left with nothing to report and otherwise
    // holds the outcome. That is why tests wait on has_value() and then assert *formResult before
    // reading the outcome's members.
    std::optional<std::optional<ExpenseFormOutcome>> formResult;
    // Empty while a payment dialog is open. Afterwards true tells the page to read its expenses
    // again, which covers payments registered and payments that may have been; false means nothing
    // changed.
    std::optional<bool> paymentResult;
};

// Reads the amounts as the user sees them, currency sign and no-break space included, so the
// comparisons cover the formatting along with the split.
QStringList planAmounts(const ExpensePlanSection* plan)
{
    QStringList texts;
    for (const QLineEdit* edit : plan->amountEdits())
        texts.append(edit->text());
    return texts;
}

// Takes the dates from the fields' values, not their text, in row order.
QList<QDate> planDays(const ExpensePlanSection* plan)
{
    QList<QDate> days;
    for (const AppDateField* field : plan->dateEdits())
        days.append(field->value());
    return days;
}

// Ticks a check box where a user would: on its box.
void tick(QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2)); }

} // namespace

// Covers two roundings. 20000 cents in three parts is 6666 each with 2 left over, and the last
// part takes them: 6666 + 6666 + 6668 = 20000. The days are counted from the first due date, so
// after 31 January February is cut to the 28th but March returns to the 31st; counting from the
// previous instalment would give 28 March.
TEST_F(ExpenseDialogsTest, ANewExpenseInThreeInstalmentsFromTheThirtyFirstAddsUpToItsTotal)
{
    ExpenseFormDialog* dialog = openForm({ .categories = expenseCategories() });
    ASSERT_TRUE(dialog);
    EXPECT_EQ(part<QLineEdit>(dialog, "expenseDueDate")->text(), QStringLiteral("16/12/2026")) << "today at the clinic";
    EXPECT_EQ(part<AppSelectField>(dialog, "expenseCategory")->value(), QVariant("fc5")) << "the first top-level one";
    // fc5 has no children, so there is nothing to choose. The field exists but is hidden, and
    // choosing fc12 below brings it into view.
    EXPECT_FALSE(part<AppSelectField>(dialog, "expenseSubcategory")->isVisibleTo(dialog));
    ASSERT_TRUE(chooseOption(part<AppSelectField>(dialog, "expenseCategory"), QStringLiteral("Contas de consumo")));
    EXPECT_TRUE(part<AppSelectField>(dialog, "expenseSubcategory")->isVisibleTo(dialog));
    // The subcategory is the one that counts when both are chosen: the request further down
    // carries fc13, not fc12.
    ASSERT_TRUE(chooseOption(part<AppSelectField>(dialog, "expenseSubcategory"), QStringLiteral("Energia elétrica")));

    fillExpense(dialog, QStringLiteral("Seguro anual"), QStringLiteral("20000"), QStringLiteral("31012027"));
    ExpensePlanSection* plan = part<ExpensePlanSection>(dialog, "expensePlanSection");
    tick(part<QCheckBox>(dialog, "expenseInstallmentsSwitch"));
    // A plan has several due dates, so "save and pay" is withdrawn while instalments are on, and
    // the recurrence section goes with it because the two choices exclude each other.
    EXPECT_FALSE(part<QPushButton>(dialog, "expenseSaveAndPay")->isVisibleTo(dialog));
    EXPECT_FALSE(part<QWidget>(dialog, "expenseRecurrenceSection")->isVisibleTo(dialog));
    EXPECT_EQ(fieldFrameOf(part<QLineEdit>(dialog, "expenseAmount"))->label(), QStringLiteral("Valor total (R$)"));
    // Turning the switch on already builds a plan of two, before any count is typed.
    EXPECT_EQ(planDays(plan), QList<QDate>({ QDate(2027, 1, 31), QDate(2027, 2, 28) }));
    retype(plan->countEdit(), QStringLiteral("3"));
    // The amounts use a no-break space after the currency sign; an ordinary space in the expected
    // text would look the same and fail.
    EXPECT_EQ(planAmounts(plan), QStringList({ "R$\u00a066,66", "R$\u00a066,66", "R$\u00a066,68" }));
    EXPECT_EQ(planDays(plan), QList<QDate>({ QDate(2027, 1, 31), QDate(2027, 2, 28), QDate(2027, 3, 31) }));
    EXPECT_TRUE(shows(dialog, QStringLiteral("Parcelas somam R$\u00a0200,00.")));
    // Rows were just added, so pending layout work is finished before the pictures are taken.
    settleLayouts();
    grabToPng(dialog, "expense_form_installments");
    grabToPng(plan, "expense_form_installment_rows");

    ASSERT_TRUE(click(dialog, QStringLiteral("Salvar")));
    ASSERT_TRUE(waitUntil([&] { return formResult.has_value(); }));
    // Asserts the inner optional, not the outer one: the lines below read through it and would
    // have undefined behaviour if the form had been left without an outcome.
    ASSERT_TRUE(*formResult);
    EXPECT_FALSE((*formResult)->payNow);
    const QJsonObject body = lastBody("POST", "/v1/financial/entries");
    EXPECT_EQ(body.value(u"category_id"), QJsonValue("fc13"));
    EXPECT_EQ(body.value(u"amount_cents"), QJsonValue(20000));
    EXPECT_EQ(body.value(u"due_date"), QJsonValue("2027-01-31"));
    EXPECT_EQ(body.value(u"installment_plan").toArray().size(), 3);
    EXPECT_TRUE(notices().contains(QStringLiteral("Despesa parcelada em 3x.")));

    // The service made one entry per instalment, adding up to the total.
    FinancialEntryFilter filter;
    // The range runs from 1 January to 31 March so that it includes the first and the last due
    // date. It can also return other expenses of those months, which is why the loop skips every
    // other description.
    filter.dueFrom = "2027-01-01";
    filter.dueTo = "2027-03-31";
    qint64 sum = 0;
    QStringList days;
    for (const QJsonObject& entry : waitForTask(api().financial().getFinancialEntries(filter))) {
        if (entry.value(u"description").toString() != u"Seguro anual")
            continue;
        sum += entry.value(u"amount_cents").toInteger();
        days.append(entry.value(u"due_date").toString());
        // The service answers the category as an object, and its parent shows that the entry was
        // filed under the subcategory.
        EXPECT_EQ(entry.value(u"category").toObject().value(u"parent_id"), QJsonValue("fc12"));
    }
    EXPECT_EQ(sum, 20000);
    // The lists are compared in order, so this also relies on the service answering entries by
    // ascending due date.
    EXPECT_EQ(days, QStringList({ "2027-01-31", "2027-02-28", "2027-03-31" }));
    // The outcome carries a single entry although three were made, and it is the first instalment.
    EXPECT_EQ((*formResult)->entry.value(u"installment_number"), QJsonValue(1));
}

// The recurrence and the instalments are alternatives. The test switches from one to the other and
// back before saving, so the request also proves that nothing of the abandoned plan is sent.
TEST_F(ExpenseDialogsTest, AMonthlyRecurrenceFromTheThirtyFirstRepeatsUntilStopped)
{
    ExpenseFormDialog* dialog = openForm({ .categories = expenseCategories() });
    ASSERT_TRUE(dialog);
    fillExpense(dialog, QStringLiteral("Aluguel da sala 2"), QStringLiteral("350000"), QStringLiteral("31012027"));
    tick(part<QCheckBox>(dialog, "expenseRecurrenceSwitch"));
    EXPECT_FALSE(part<QPushButton>(dialog, "expenseSaveAndPay")->isVisibleTo(dialog));
    EXPECT_TRUE(shows(dialog,
        QStringLiteral("As próximas contas aparecem sozinhas no cronograma. Para parar, use Encerrar na "
                       "aba Recorrência — o histórico fica.")));
    settleLayouts();
    grabToPng(dialog, "expense_form_recurrence");
    // Turning the instalments on turns the recurrence off.
    tick(part<QCheckBox>(dialog, "expenseInstallmentsSwitch"));
    EXPECT_FALSE(part<QCheckBox>(dialog, "expenseRecurrenceSwitch")->isChecked());
    // Instalments off first, then the recurrence on again: the form is back to a recurrence when
    // it is saved, which the missing installment_plan below confirms.
    tick(part<QCheckBox>(dialog, "expenseInstallmentsSwitch"));
    tick(part<QCheckBox>(dialog, "expenseRecurrenceSwitch"));

    ASSERT_TRUE(click(dialog, QStringLiteral("Salvar")));
    ASSERT_TRUE(waitUntil([&] { return formResult.has_value(); }));
    const QJsonObject body = lastBody("POST", "/v1/financial/entries");
    EXPECT_EQ(body.value(u"recurrence"), QJsonValue("monthly"));
    // A series without an end is sent as this flag and no recurrence_count, so the two ways of
    // limiting it never travel together here.
    EXPECT_EQ(body.value(u"recurrence_until_stopped"), QJsonValue(true));
    EXPECT_FALSE(body.contains(u"installment_plan"));
    EXPECT_FALSE(body.contains(u"recurrence_count"));
    EXPECT_TRUE(notices().contains(QStringLiteral("Despesa recorrente criada — repete até você encerrar.")));
    ASSERT_TRUE(*formResult);
    // The id of the series, not of the entry: having one shows that the service made the expense
    // part of a recurrence.
    EXPECT_TRUE(jsonIdAsString((*formResult)->entry.value(u"recurrence_id")).has_value());
}

// Chips of attached files and the instalment rows are made after the dialog's buttons; Tab still walks them
// where they stand, before the reminder and the buttons.
TEST_F(ExpenseDialogsTest, AttachedFilesAndInstalmentRowsKeepTheirPlaceInTheTabOrder)
{
    ExpenseFormDialog* dialog = openForm({ .categories = expenseCategories() });
    ASSERT_TRUE(dialog);
    fillExpense(dialog, QStringLiteral("Compra de luvas"), QStringLiteral("30000"), QStringLiteral("10022027"));
    // The files must be ready before "Anexar" is pressed, since the picker answers with the list
    // as it is at that moment.
    nextFiles({ { QStringLiteral("nota.pdf"), 100 } });
    ASSERT_TRUE(click(dialog, QStringLiteral("Anexar")));
    QAbstractButton* removeFile = nullptr;
    // The chip appears some time after the press, so both it and its remove button are looked up
    // again on each poll. removeFile is set from the last lookup and outlives the lambda for the
    // order checks below.
    ASSERT_TRUE(waitUntil([&] {
        QWidget* chip = dialog->findChild<QWidget*>(QStringLiteral("receiptChip"));
        removeFile = chip ? chip->findChild<QAbstractButton*>() : nullptr;
        return removeFile && removeFile->isVisible();
    }));
    tick(part<QCheckBox>(dialog, "expenseInstallmentsSwitch"));
    QLineEdit* firstRow = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        // Several rows share this object name; the search returns one of them, taken here as the
        // row whose place in the order is checked.
        firstRow = part<QLineEdit>(dialog, "expensePlanAmount");
        return firstRow && firstRow->isVisible();
    }));
    const QList<QWidget*> stops = tabStopsWithin(dialog);
    const auto at = [&stops](QWidget* widget) { return stops.indexOf(widget); };
    // indexOf() gives −1 for a widget that is not a Tab stop, and −1 is less than any real
    // position. Without these two assertions an order check with a missing widget on its left side
    // would pass for the wrong reason.
    ASSERT_GE(at(removeFile), 0);
    ASSERT_GE(at(firstRow), 0);
    EXPECT_LT(at(button(dialog, QStringLiteral("Anexar"))), at(removeFile));
    // The chain expected is: attach button, the chip's remove button, the instalments switch, the
    // plan's rows, then the reminder and the save button. A row left where Qt appends new widgets
    // would come after the buttons and fail here.
    EXPECT_LT(at(removeFile), at(part<QCheckBox>(dialog, "expenseInstallmentsSwitch")));
    EXPECT_LT(at(part<QCheckBox>(dialog, "expenseInstallmentsSwitch")), at(firstRow));
    EXPECT_LT(at(firstRow), at(part<QCheckBox>(dialog, "expenseReminder")));
    EXPECT_LT(at(firstRow), at(button(dialog, QStringLiteral("Salvar"))));
}

// Follows one plan through its states. R$ 1.000,00 in two parts starts as 500 and 500; changing
// the first to 400 makes the plan hand-edited with a sum of 900. From then on the total and the
// rows are independent until a new count is typed.
TEST_F(ExpenseDialogsTest, APlanEditedByHandThatMissesTheTotalIsRefusedWithEverythingKept)
{
    ExpenseFormDialog* dialog = openForm({ .categories = expenseCategories() });
    ASSERT_TRUE(dialog);
    fillExpense(dialog, QStringLiteral("Cadeira"), QStringLiteral("100000"), QStringLiteral("10012027"));
    tick(part<QCheckBox>(dialog, "expenseInstallmentsSwitch"));
    ExpensePlanSection* plan = part<ExpensePlanSection>(dialog, "expensePlanSection");
    // Asserted, not just expected, because the next line takes the first element.
    ASSERT_EQ(plan->amountEdits().size(), 2);
    retype(plan->amountEdits().first(), QStringLiteral("40000"));
    EXPECT_TRUE(plan->isHandEdited());
    EXPECT_TRUE(shows(dialog, QStringLiteral("Parcelas somam R$\u00a0900,00 — o total é R$\u00a01.000,00.")));
    // The total changing afterwards no longer rebuilds the rows.
    type(part<QLineEdit>(dialog, "expenseAmount"), QStringLiteral("0"));
    EXPECT_EQ(planAmounts(plan).first(), QStringLiteral("R$\u00a0400,00"));

    ASSERT_TRUE(click(dialog, QStringLiteral("Salvar")));
    ASSERT_TRUE(waitUntil([&] { return !notices().isEmpty(); }));
    EXPECT_EQ(notices().last(),
        QStringLiteral(
            "As parcelas somam R$\u00a0900,00 e o total é R$\u00a010.000,00. Ajuste uma parcela ou o valor total."));
    // The mismatch is caught in the form itself, so the service never sees the plan.
    EXPECT_TRUE(service().requestsTo("POST", "/v1/financial/entries").empty());
    EXPECT_TRUE(dialog->isVisible());

    // A new count rebuilds evenly and the plan is no longer hand-edited.
    retype(plan->countEdit(), QStringLiteral("4"));
    EXPECT_FALSE(plan->isHandEdited());
    EXPECT_EQ(planAmounts(plan), QStringList(4, QStringLiteral("R$\u00a02.500,00")));
    // One part is no plan. The rows disappear, but the switch stays on, so the save is refused
    // with a message about the count instead of quietly storing a plain expense.
    retype(plan->countEdit(), QStringLiteral("1"));
    EXPECT_TRUE(plan->amountEdits().isEmpty());
    ASSERT_TRUE(click(dialog, QStringLiteral("Salvar")));
    ASSERT_TRUE(waitUntil([&] { return notices().contains(QStringLiteral("Informe pelo menos 2 parcelas.")); }));
    dialog->reject();
}

// Three saves fail for different reasons: first the empty fields, then the missing category, then
// the date. The first is shown in the fields' own frames, the other two as notices.
TEST_F(ExpenseDialogsTest, FieldRulesCategoryAndDueDateStopTheSaveBeforeAnyRequest)
{
    ExpenseFormDialog* dialog = openForm({ .categories = {} });
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(click(dialog, QStringLiteral("Salvar")));
    EXPECT_EQ(fieldFrameOf(part<QLineEdit>(dialog, "expenseName"))->errorText(),
        QStringLiteral("Informe o nome da despesa."));
    EXPECT_EQ(fieldFrameOf(part<QLineEdit>(dialog, "expenseAmount"))->errorText(),
        QStringLiteral("Informe um valor válido."));
    // The date is impossible too (31 February), yet the category's notice is the one awaited: with
    // no category to choose, correcting the date alone would not let the expense be saved.
    fillExpense(dialog, QStringLiteral("Luz"), QStringLiteral("1000"), QStringLiteral("31022025"));
    ASSERT_TRUE(click(dialog, QStringLiteral("Salvar")));
    ASSERT_TRUE(waitUntil([&] {
        return notices().contains(
            QStringLiteral("Selecione uma categoria. Para criar uma, use a engrenagem ao lado do campo Categoria."));
    }));
    // The first form has to be gone before another is opened, because openForm() takes whichever
    // expense form is visible.
    dialog->forceReject();

    dialog = openForm({ .categories = expenseCategories() });
    // The same values with categories available, which leaves the impossible date as the reason
    // for the refusal.
    fillExpense(dialog, QStringLiteral("Luz"), QStringLiteral("1000"), QStringLiteral("31022025"));
    ASSERT_TRUE(click(dialog, QStringLiteral("Salvar")));
    ASSERT_TRUE(waitUntil([&] { return notices().contains(QStringLiteral("Data de vencimento inválida.")); }));
    // Counts over the whole test, so it covers the saves from both forms.
    EXPECT_TRUE(service().requestsTo("POST", "/v1/financial/entries").empty());
    // The calendar button is not a stop of the Tab chain: F4 in the field opens the calendar.
    answers().answerNext(datePickerKey, QVariant(QDate(2025, 2, 28)));
    QTest::keyClick(part<QLineEdit>(dialog, "expenseDueDate"), Qt::Key_F4);
    EXPECT_TRUE(waitUntil([&] { return part<QLineEdit>(dialog, "expenseDueDate")->text() == u"28/02/2025"; }));
    dialog->forceReject();
}

// The same button is pressed twice with different answers. A 422 leaves the form open and filled
// for another try; a 201 with an empty body counts as saved. Treating the second as a failure
// would invite a third press and a duplicate expense.
TEST_F(ExpenseDialogsTest, ARefusedSaveKeepsTheDialogAndASuccessWithoutTheEntryIsNotSentTwice)
{
    service().replace(
        "POST", "/v1/financial/entries", FakeAnswer::json(QJsonObject { { "message", "Categoria inativa." } }, 422));
    // The creditor is given in lower case while the clinic's supplier is "Dental Sul". The test
    // ends by checking that no supplier was posted, so the names must be matched without regard to
    // case.
    ExpenseFormDialog* dialog = openForm({ .categories = expenseCategories(), .initialSupplier = "dental sul" });
    ASSERT_TRUE(dialog);
    // The suppliers are loaded after the form opens. The test waits for them so that the creditor
    // is compared with a real list when the save is pressed.
    ASSERT_TRUE(waitUntil([&] { return !dialog->supplierNames().isEmpty(); }));
    fillExpense(dialog, QStringLiteral("Luvas"), QStringLiteral("4590"), QStringLiteral("20122026"));
    ASSERT_TRUE(click(dialog, QStringLiteral("Salvar e pagar")));
    ASSERT_TRUE(waitUntil([&] { return !notices().isEmpty(); }));
    EXPECT_EQ(notices().last(), QStringLiteral("Categoria inativa."));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(part<QLineEdit>(dialog, "expenseName")->text(), QStringLiteral("Luvas"));
    // The save button must come back after the refusal, or the user would be left with a filled
    // form that cannot be sent.
    EXPECT_TRUE(part<QPushButton>(dialog, "expenseSave")->isEnabled());

    // The service saved but answered without the entry: that is a save, and the dialog closes.
    service().replace("POST", "/v1/financial/entries", FakeAnswer::json(QJsonObject {}, 201));
    ASSERT_TRUE(click(dialog, QStringLiteral("Salvar e pagar")));
    ASSERT_TRUE(waitUntil([&] { return formResult.has_value(); }));
    ASSERT_TRUE(*formResult);
    EXPECT_TRUE((*formResult)->payNow);
    // The outcome is present but its entry is empty. Callers must allow for that, since there is
    // no id to open a payment with.
    EXPECT_TRUE((*formResult)->entry.isEmpty());
    // One refused request and one accepted: the missing entry did not make the form send the
    // expense a third time.
    EXPECT_EQ(service().requestsTo("POST", "/v1/financial/entries").size(), 2u);
    EXPECT_TRUE(service().requestsTo("POST", "/v1/suppliers").empty()) << "Dental Sul is a supplier already";
    // Paying an expense the answer did not name opens nothing.
    EXPECT_FALSE(waitForTask(showPayExpenseDialog(m_host, (*formResult)->entry)));
}

// Editing sends the differences between the form and the entry it was opened with. The amount of
// this entry is not shown to the user, so writing it back would risk replacing a value they never
// saw.
TEST_F(ExpenseDialogsTest, EditingAHiddenAmountSendsNoAmountAndKeepsTheSubcategory)
{
    QJsonObject entry = demoEntry("fe60");
    // Changes the test's copy so that the form opens on a subcategory. It counts as the entry's
    // original category, so leaving it alone must not put it in the request.
    entry.insert("category_id", "fc13");
    ExpenseFormDialog* dialog = openForm({ .categories = expenseCategories(), .entry = entry });
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->dialogTitle()->text(), QStringLiteral("Editar despesa"));
    EXPECT_FALSE(part<QLineEdit>(dialog, "expenseAmount")->isVisibleTo(dialog));
    // These three parts are not built when editing: the lookups give null, unlike the amount field
    // above, which exists but is hidden.
    EXPECT_FALSE(part<QPushButton>(dialog, "expenseSaveAndPay"));
    EXPECT_FALSE(part<QWidget>(dialog, "expensePlanSection"));
    EXPECT_FALSE(part<QWidget>(dialog, "receiptAttachments"));
    // The entry holds one id, fc13. The form looks up its parent and shows the pair: fc12 in the
    // first field, fc13 in the second.
    EXPECT_EQ(part<AppSelectField>(dialog, "expenseCategory")->value(), QVariant("fc12"));
    EXPECT_EQ(part<AppSelectField>(dialog, "expenseSubcategory")->value(), QVariant("fc13"));
    settleLayouts();
    grabToPng(dialog, "expense_form_edit");
    type(part<QPlainTextEdit>(dialog, "expenseNotes"), QStringLiteral("Reajuste anual"));
    ASSERT_TRUE(click(dialog, QStringLiteral("Salvar")));
    ASSERT_TRUE(waitUntil([&] { return formResult.has_value(); }));
    // Only what was changed travels: the hidden amount and the category left alone are not written again.
    EXPECT_EQ(lastBody("PUT", "/v1/financial/entries/fe60"), (QJsonObject { { "notes", "Reajuste anual" } }));
    EXPECT_TRUE(notices().contains(QStringLiteral("Despesa atualizada.")));
    // Read again from the service: the stored R$ 9.000,00 is intact after an edit made without
    // seeing it.
    EXPECT_EQ(demoEntry("fe60").value(u"amount_cents"), QJsonValue(900000));
}

// A save changes nothing the user did not change, and a creditor becomes a supplier when the user
// enters it. Here the stored creditor is unknown to the clinic's suppliers, which must not by
// itself create one when the form is saved as it opened.
TEST_F(ExpenseDialogsTest, AnExpenseSavedUntouchedStaysAsStoredAndCreatesNoSupplier)
{
    // The water bill's creditor is no supplier of the clinic.
    const QJsonObject before = *devService().store().find(QStringLiteral("financial_entries"), QStringLiteral("fe65"));
    ExpenseFormDialog* dialog = openForm({ .categories = expenseCategories(), .entry = demoEntry("fe65") });
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(waitUntil([&] { return !dialog->supplierNames().isEmpty(); }));
    // The premise of the test. If this creditor were among the suppliers, the absence of a new
    // supplier further down would prove nothing.
    ASSERT_FALSE(dialog->supplierNames().contains(QStringLiteral("Saneamento Municipal")));
    ASSERT_TRUE(click(dialog, QStringLiteral("Salvar")));
    ASSERT_TRUE(waitUntil([&] { return formResult.has_value(); }));
    EXPECT_TRUE(service().requestsTo("POST", "/v1/suppliers").empty());
    EXPECT_EQ(lastBody("PUT", "/v1/financial/entries/fe65"), QJsonObject());
    QJsonObject after = *devService().store().find(QStringLiteral("financial_entries"), QStringLiteral("fe65"));
    // The time of the last update may move with a save, so it is levelled before the two records
    // are compared in full.
    after.insert("updated_at", before.value(u"updated_at"));
    EXPECT_EQ(after, before);

    // A creditor the user types there joins the suppliers.
    dialog = openForm({ .categories = expenseCategories(), .entry = demoEntry("fe65") });
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(waitUntil([&] { return !dialog->supplierNames().isEmpty(); }));
    retype(part<QLineEdit>(dialog, "expenseCreditor"), QStringLiteral("Companhia de Águas"));
    ASSERT_TRUE(click(dialog, QStringLiteral("Salvar")));
    ASSERT_TRUE(waitUntil([&] { return formResult.has_value(); }));
    const auto suppliers = service().requestsTo("POST", "/v1/suppliers");
    // The count includes the first save, so one request in all means the untouched form added
    // none. The assertion also guards the front() on the next line.
    ASSERT_EQ(suppliers.size(), 1u);
    EXPECT_EQ(suppliers.front().json().toObject().value(u"name"), QJsonValue("Companhia de Águas"));
    EXPECT_EQ(lastBody("PUT", "/v1/financial/entries/fe65"), (QJsonObject { { "supplier", "Companhia de Águas" } }));
}

// The creditor joined before the expense was refused: saving again, under new keys, must not add it twice.
TEST_F(ExpenseDialogsTest, ANewCreditorJoinsTheSuppliersOnceWhenTheExpenseIsRefusedAndSavedAgain)
{
    // The refusal applies to the expense alone; the supplier's request, which goes first, is still
    // accepted. That leaves the state under test: a creditor stored, an expense not.
    service().replace(
        "POST", "/v1/financial/entries", FakeAnswer::json(QJsonObject { { "message", "Categoria inativa." } }, 422));
    ExpenseFormDialog* dialog = openForm({ .categories = expenseCategories() });
    ASSERT_TRUE(dialog);
    fillExpense(dialog, QStringLiteral("Brocas"), QStringLiteral("12000"), QStringLiteral("05012027"));
    ASSERT_TRUE(waitUntil([&] { return !dialog->supplierNames().isEmpty(); }));
    type(part<QLineEdit>(dialog, "expenseCreditor"), QStringLiteral("Casa do Dentista"));
    ASSERT_TRUE(click(dialog, QStringLiteral("Salvar")));
    // Waits for the refusal's own text, then checks that the form is still open, so the second
    // press acts on the same dialog and on what it remembers of the first try.
    ASSERT_TRUE(waitUntil([&] { return notices().contains(QStringLiteral("Categoria inativa.")); }));
    ASSERT_FALSE(formResult.has_value());
    // From here the expense is accepted. The empty "entry" object is enough, as this test looks at
    // requests and not at the outcome's content.
    service().replace(
        "POST", "/v1/financial/entries", FakeAnswer::json(QJsonObject { { "entry", QJsonObject {} } }, 201));
    ASSERT_TRUE(click(dialog, QStringLiteral("Salvar")));
    ASSERT_TRUE(waitUntil([&] { return formResult.has_value(); }));
    EXPECT_EQ(service().requestsTo("POST", "/v1/financial/entries").size(), 2u);
    // Two expense requests but one supplier request: the form remembered that the creditor had
    // already been added, and the second expense still names it.
    EXPECT_EQ(service().requestsTo("POST", "/v1/suppliers").size(), 1u);
    EXPECT_EQ(lastBody("POST", "/v1/financial/entries").value(u"supplier"), QJsonValue("Casa do Dentista"));
}

// Attachments are checked when picked and uploaded when saved, ahead of the expense, because its
// request has to carry the ids of the stored files. The limit is tested on both sides: exactly
// maxFileBytes is accepted, one byte more is refused.
TEST_F(ExpenseDialogsTest, ReceiptsUploadBeforeTheEntryAndANewCreditorJoinsTheSuppliers)
{
    ExpenseFormDialog* dialog = openForm({ .categories = expenseCategories() });
    ASSERT_TRUE(dialog);
    fillExpense(dialog, QStringLiteral("Brocas"), QStringLiteral("12000"), QStringLiteral("05012027"));
    ASSERT_TRUE(waitUntil([&] { return !dialog->supplierNames().isEmpty(); }));
    type(part<QLineEdit>(dialog, "expenseCreditor"), QStringLiteral("Casa do Dentista"));
    auto* attachments = part<ReceiptAttachmentsField>(dialog, "receiptAttachments");
    // Of these four, nota.pdf and boleto.png are attached and grande.pdf is refused. The refused
    // file still uses up its place in the pick, so extra.jpg does not move up to replace it even
    // though it is tiny.
    nextFiles({ { "nota.pdf", 2048 }, { "grande.pdf", ReceiptAttachmentsField::maxFileBytes + 1 },
        { "boleto.png", ReceiptAttachmentsField::maxFileBytes }, { "extra.jpg", 10 } });
    QTest::mouseClick(attachments->attachButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return attachments->files().size() == 2; }));
    EXPECT_EQ(notices().last(), QStringLiteral("Arquivo \"grande.pdf\" muito grande. Máximo 10 MB."));
    // Two files are attached and the button still works, so the field has room left. The fourth
    // file was passed over because of its position in the pick, not because the field was full.
    EXPECT_TRUE(attachments->attachButton()->isEnabled()) << "the fourth file was not considered";
    settleLayouts();
    grabToPng(dialog, "expense_form_receipts");

    ASSERT_TRUE(click(dialog, QStringLiteral("Salvar")));
    // A longer wait than usual, as a file of the maximum size is uploaded before the expense is
    // sent.
    ASSERT_TRUE(waitUntil([&] { return formResult.has_value(); }, std::chrono::seconds(20)));
    const QJsonObject body = lastBody("POST", "/v1/financial/entries");
    EXPECT_EQ(body.value(u"receipt_stored_file_ids").toArray().size(), 2);
    // One upload address per accepted file; the oversized one never got as far as asking for it.
    EXPECT_EQ(service().requestsTo("POST", "/v1/files/upload-url").size(), 2u);
    const auto suppliers = service().requestsTo("POST", "/v1/suppliers");
    ASSERT_EQ(suppliers.size(), 1u);
    EXPECT_EQ(suppliers.front().json().toObject().value(u"name"), QJsonValue("Casa do Dentista"));
    EXPECT_EQ(body.value(u"supplier"), QJsonValue("Casa do Dentista"));
}

// A scanned bill fills in the creditor: the user never typed it, yet it is as new to the clinic as a typed one.
TEST_F(ExpenseDialogsTest, ACreditorFilledInForANewExpenseJoinsTheSuppliers)
{
    // Opens a new expense with values already filled in and no entry to edit. That is the
    // difference from the fe65 test: there an untouched creditor stays out of the suppliers, here
    // it must join them.
    ExpenseFormDialog* dialog = openForm({ .categories = expenseCategories(),
        .initialAmountCents = 8990,
        .initialDescription = "Resina composta",
        .initialDueDate = QDate(2027, 1, 8),
        .initialSupplier = "Laboratório Nova Arcada" });
    ASSERT_TRUE(dialog);
    // 8990 cents appear formatted, as if the user had typed them.
    EXPECT_EQ(part<QLineEdit>(dialog, "expenseAmount")->text(), QStringLiteral("R$\u00a089,90"));
    EXPECT_EQ(part<QLineEdit>(dialog, "expenseDueDate")->text(), QStringLiteral("08/01/2027"));
    ASSERT_TRUE(waitUntil([&] { return !dialog->supplierNames().isEmpty(); }));
    // Nothing is typed before this press, so the supplier request below can come from the
    // prefilled creditor and nothing else.
    ASSERT_TRUE(click(dialog, QStringLiteral("Salvar")));
    ASSERT_TRUE(waitUntil([&] { return formResult.has_value(); }));
    const auto suppliers = service().requestsTo("POST", "/v1/suppliers");
    ASSERT_EQ(suppliers.size(), 1u);
    EXPECT_EQ(suppliers.front().json().toObject().value(u"name"), QJsonValue("Laboratório Nova Arcada"));
    const QJsonObject body = lastBody("POST", "/v1/financial/entries");
    EXPECT_EQ(body.value(u"amount_cents"), QJsonValue(8990));
    EXPECT_EQ(body.value(u"supplier"), QJsonValue("Laboratório Nova Arcada"));
    EXPECT_TRUE(notices().contains(QStringLiteral("Despesa lançada.")));
}

// The expense goes after the receipt's upload and the new creditor: a retry after its answer was lost sends
// the writes under the key they went with, adds no creditor already added, and the service holds one of each.
TEST_F(ExpenseDialogsTest, ARetryAfterALostAnswerStoresTheExpenseAndItsCreditorOnce)
{
    // The first expense is stored and its answer dropped. The callback builds the answer from the
    // request and numbers the id by the count of stored entries; the returned counter tells how
    // many were really stored, as opposed to how many requests arrived.
    const std::shared_ptr<int> entries = storeLosingAnswers(
        service(), "POST", QStringLiteral("/v1/financial/entries"), [](const RecordedRequest& request, int count) {
            QJsonObject entry = request.json().toObject();
            entry.insert("id", QStringLiteral("fe-new-%1").arg(count));
            return QJsonObject { { "entry", entry } };
        });
    // The final 0 means that no supplier answer is lost. The creditor is thus known to be stored
    // after the first try, which is what lets the form leave it out of the second.
    const std::shared_ptr<int> suppliers = storeLosingAnswers(
        service(), "POST", QStringLiteral("/v1/suppliers"),
        [](const RecordedRequest& request, int count) {
            QJsonObject supplier = request.json().toObject();
            supplier.insert("id", QStringLiteral("sup-new-%1").arg(count));
            return QJsonObject { { "supplier", supplier } };
        },
        0);
    ExpenseFormDialog* dialog = openForm({ .categories = expenseCategories() });
    ASSERT_TRUE(dialog);
    fillExpense(dialog, QStringLiteral("Brocas"), QStringLiteral("12000"), QStringLiteral("05012027"));
    ASSERT_TRUE(waitUntil([&] { return !dialog->supplierNames().isEmpty(); }));
    type(part<QLineEdit>(dialog, "expenseCreditor"), QStringLiteral("Casa do Dentista"));
    auto* attachments = part<ReceiptAttachmentsField>(dialog, "receiptAttachments");
    nextFiles({ { "nota.pdf", 2048 } });
    QTest::mouseClick(attachments->attachButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return attachments->files().size() == 1; }));

    ASSERT_TRUE(click(dialog, QStringLiteral("Salvar")));
    // With the answer lost, the form cannot tell whether the expense exists. It reports an
    // unconfirmed save and stays open; the counter below shows that the service did store it.
    ASSERT_TRUE(waitUntil([&] { return notices().contains(ErrorTexts::unconfirmedSave); }, std::chrono::seconds(20)));
    ASSERT_FALSE(formResult.has_value());
    EXPECT_EQ(*entries, 1);
    ASSERT_TRUE(click(dialog, QStringLiteral("Salvar")));
    ASSERT_TRUE(waitUntil([&] { return formResult.has_value(); }, std::chrono::seconds(20)));
    ASSERT_TRUE(*formResult);
    // Still one after the second press: the service recognised the repeated key and answered with
    // the first result instead of storing another expense.
    EXPECT_EQ(*entries, 1);
    EXPECT_EQ(*suppliers, 1);
    EXPECT_EQ(service().requestsTo("POST", "/v1/suppliers").size(), 1u) << "the creditor joined on the first try";
    // Both of these are sent on each try, the upload included, so each must repeat its key. The
    // supplier is checked by its count instead, because it is sent once.
    for (const char* path : { "/v1/financial/entries", "/v1/files/upload-url" }) {
        SCOPED_TRACE(path);
        const QList<QByteArray> keys = idempotencyKeys(service().requestsTo("POST", QString::fromLatin1(path)));
        // Asserted before the two are compared: with a single request front() and back() would be
        // the same key and the comparison would always hold.
        ASSERT_EQ(keys.size(), 2);
        EXPECT_EQ(keys.front(), keys.back());
    }
}

// An expense whose answer was lost may be stored: left with "Cancelar", the form answers an outcome without an
// entry, so the page reads its list again (and opens no payment of an expense it cannot name).
TEST_F(ExpenseDialogsTest, ANewExpenseLeftAfterALostAnswerHasThePageReadAgain)
{
    // Every request to this path goes without an answer, so the form has no way of learning what
    // became of the expense.
    service().replace("POST", "/v1/financial/entries", FakeAnswer::dropped());
    ExpenseFormDialog* dialog = openForm({ .categories = expenseCategories() });
    ASSERT_TRUE(dialog);
    fillExpense(dialog, QStringLiteral("Luvas"), QStringLiteral("4590"), QStringLiteral("20122026"));
    ASSERT_TRUE(click(dialog, QStringLiteral("Salvar e pagar")));
    ASSERT_TRUE(waitUntil([&] { return notices().contains(ErrorTexts::unconfirmedSave); }, std::chrono::seconds(20)))
        << notices().join(u'|').toStdString();
    // Confirms that the same form is still open after the loss, so "Cancelar" below is pressed on
    // the one whose save is in doubt.
    ASSERT_EQ(visibleDialog<ExpenseFormDialog>(), dialog);
    ASSERT_FALSE(formResult.has_value());
    // Cancelling is blocked while a save is running, so the press waits until the button can be
    // used again.
    ASSERT_TRUE(clickOnceEnabled(dialog, QStringLiteral("Cancelar")));
    ASSERT_TRUE(waitUntil([&] { return formResult.has_value(); }));
    ASSERT_TRUE(*formResult) << "the page is told to read its list again";
    EXPECT_TRUE((*formResult)->entry.isEmpty());
    // "Salvar e pagar" was the button pressed, yet the wish to pay is dropped on leaving.
    EXPECT_FALSE((*formResult)->payNow) << "no payment of an expense that may not exist";
    // The form did not try again by itself; sending a second time is left to the user.
    EXPECT_EQ(service().requestsTo("POST", "/v1/financial/entries").size(), 1u);
}

// fe47 has R$ 1.450,00 open. Paying 40000 of 145000 cents leaves 105000, a figure checked three
// times: in the dialog's note, in the notice's wording and in the stored entry.
TEST_F(ExpenseDialogsTest, PayingPartOfAnExpenseLeavesTheRestOpen)
{
    const QJsonObject entry = demoEntry("fe47");
    auto* dialog = openPayment<PayExpenseDialog>(showPayExpenseDialog(m_host, entry));
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->dialogTitle()->text(), QStringLiteral("Registrar pagamento"));
    EXPECT_EQ(part<QLineEdit>(dialog, "payExpenseAmount")->text(), QStringLiteral("R$\u00a01.450,00"));
    EXPECT_EQ(part<AppSelectField>(dialog, "payExpenseMethod")->value(), QVariant("boleto"));
    EXPECT_EQ(part<AppDateField>(dialog, "payExpenseDate")->value(), QDate(2026, 12, 16));
    // The accounts arrive after the dialog opens, so the test waits for the full list. Paying
    // earlier could send the payment without the account expected in the body below.
    ASSERT_TRUE(waitUntil([&] { return part<AppSelectField>(dialog, "payExpenseAccount")->options().size() == 3; }))
        << "\"Não informada\" and the two active accounts";
    retype(part<QLineEdit>(dialog, "payExpenseAmount"), QStringLiteral("40000"));
    EXPECT_EQ(part<QLabel>(dialog, "payExpenseNote")->text(),
        QStringLiteral("Pagamento parcial: ficam em aberto R$\u00a01.050,00."));
    settleLayouts();
    grabToPng(dialog, "pay_expense_partial");
    ASSERT_TRUE(click(dialog, QStringLiteral("Registrar pagamento")));
    ASSERT_TRUE(waitUntil([&] { return paymentResult.has_value(); }));
    EXPECT_TRUE(*paymentResult);
    // The whole body is compared. The method comes from the entry and the account ba1 is the
    // dialog's own choice, since the test touched neither; the day is the clinic's day, not the
    // machine's.
    EXPECT_EQ(lastBody("POST", "/v1/financial/entries/fe47/register-payment"),
        QJsonDocument::fromJson(R"({"paid_at": "2026-12-16", "splits": [{"amount_cents": 40000,
            "payment_method": "boleto", "bank_account_id": "ba1"}]})")
            .object());
    EXPECT_TRUE(notices().contains(QStringLiteral("Pagamento parcial registrado — o saldo continua em aberto.")));
    const QJsonObject after = demoEntry("fe47");
    EXPECT_EQ(after.value(u"status"), QJsonValue("partial"));
    EXPECT_EQ(after.value(u"remaining_amount_cents"), QJsonValue(105000));
}

// Leaving is blocked while the answer is pending and allowed once it is known. The refusal is
// definite, so cancelling afterwards reports false, unlike the tests where the answer is lost.
TEST_F(ExpenseDialogsTest, ARefusedPaymentKeepsTheDialogWhichCannotBeLeftWhileSaving)
{
    // The 300 ms delay opens a gap in which the request has been sent and not yet answered; the
    // attempts to leave are made inside it.
    service().replace("POST", "/v1/financial/entries/{id}/register-payment",
        FakeAnswer::json(QJsonObject { { "message", "Conta bloqueada." } }, 422).after(std::chrono::milliseconds(300)));
    QJsonObject entry = demoEntry("fe46");
    // A method the field does not offer. It is changed in the test's copy, so the dialog has to
    // open with no method selected instead of showing one that cannot be chosen.
    entry.insert("payment_method", "cheque");
    auto* dialog = openPayment<PayExpenseDialog>(showPayExpenseDialog(m_host, entry));
    ASSERT_TRUE(dialog);
    EXPECT_EQ(part<AppSelectField>(dialog, "payExpenseMethod")->value(), QVariant()) << "cheque is not offered";
    ASSERT_TRUE(click(dialog, QStringLiteral("Registrar pagamento")));
    // Waits for the request itself and not just for the press, so that the dialog is certainly
    // saving when Esc is tried.
    ASSERT_TRUE(waitUntil(
        [&] { return !service().requestsTo("POST", "/v1/financial/entries/fe46/register-payment").empty(); }));
    // Esc and a direct reject() are both tried, because other code can close a dialog without
    // going through the keyboard.
    QTest::keyClick(dialog, Qt::Key_Escape);
    dialog->reject();
    EXPECT_TRUE(dialog->isVisible()) << "a second payment would follow a dismissed one";
    EXPECT_FALSE(part<QPushButton>(dialog, "payExpenseCancel")->isEnabled());
    ASSERT_TRUE(waitUntil([&] { return !notices().isEmpty(); }));
    EXPECT_EQ(notices().last(), QStringLiteral("Conta bloqueada."));
    EXPECT_TRUE(dialog->isVisible());
    // With no method chosen the key is left out of the split altogether; it is not sent as null or
    // as an empty text.
    EXPECT_FALSE(lastBody("POST", "/v1/financial/entries/fe46/register-payment")
                     .value(u"splits")
                     .toArray()
                     .first()
                     .toObject()
                     .contains(u"payment_method"));
    ASSERT_TRUE(click(dialog, QStringLiteral("Cancelar")));
    ASSERT_TRUE(waitUntil([&] { return paymentResult.has_value(); }));
    EXPECT_FALSE(*paymentResult);
}

// Two quick presses are one payment; a payment whose answer was lost is said unconfirmed and sent again under
// the key it had, so the service pays the expense once.
TEST_F(ExpenseDialogsTest, PayingAnExpenseTwiceQuicklyOrAfterALostAnswerPaysOnce)
{
    const QString route = QStringLiteral("/v1/financial/entries/fe47/register-payment");
    // Taken before the payment, so the final check measures the increase and does not depend on
    // what the entry had already received.
    const qint64 paidBefore = demoEntry("fe47").value(u"paid_amount_cents").toInteger();
    // The service registers the payment and then drops the answer: the worst case for a retry, as
    // sending it again under a new key would pay twice.
    service().injectFault("POST", route, { FakeFault::Kind::dropAfterWork });
    auto* dialog = openPayment<PayExpenseDialog>(showPayExpenseDialog(m_host, demoEntry("fe47")));
    ASSERT_TRUE(dialog);
    auto* amount = part<QLineEdit>(dialog, "payExpenseAmount");
    auto* submit = part<QPushButton>(dialog, "payExpenseSubmit");
    // The second press follows at once with no wait between them, so the dialog must already be
    // refusing presses when the first one returns.
    QTest::mouseClick(submit, Qt::LeftButton);
    QTest::mouseClick(submit, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return notices().contains(ErrorTexts::unconfirmedSave); }, std::chrono::seconds(20)))
        << notices().join(" | ").toStdString();
    EXPECT_EQ(service().requestsTo("POST", route).size(), 1u) << "two presses are one payment";
    EXPECT_FALSE(paymentResult.has_value());
    EXPECT_EQ(amount->text(), QStringLiteral("R$\u00a01.450,00")) << "what was typed stays";
    ASSERT_TRUE(click(dialog, QStringLiteral("Registrar pagamento")));
    ASSERT_TRUE(waitUntil([&] { return paymentResult.has_value(); }, std::chrono::seconds(20)));
    EXPECT_TRUE(*paymentResult);
    const auto sent = service().requestsTo("POST", route);
    ASSERT_EQ(sent.size(), 2u);
    // The matching key is what lets the service treat the second request as the same payment. The
    // amount paid then rises by 145000 cents once, not by 290000.
    EXPECT_EQ(sent.at(0).header("Idempotency-Key"), sent.at(1).header("Idempotency-Key"));
    EXPECT_EQ(demoEntry("fe47").value(u"paid_amount_cents").toInteger(), paidBefore + 145000) << "paid once";
}

// A payment whose answer was lost may be registered: left with "Cancelar", the dialog answers so that the page
// reads the expense again rather than offer to pay it once more.
TEST_F(ExpenseDialogsTest, APaymentLeftAfterALostAnswerHasThePageReadAgain)
{
    const QString route = QStringLiteral("/v1/financial/entries/fe47/register-payment");
    service().injectFault("POST", route, { FakeFault::Kind::dropAfterWork });
    auto* dialog = openPayment<PayExpenseDialog>(showPayExpenseDialog(m_host, demoEntry("fe47")));
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(click(dialog, QStringLiteral("Registrar pagamento")));
    ASSERT_TRUE(waitUntil([&] { return notices().contains(ErrorTexts::unconfirmedSave); }, std::chrono::seconds(20)))
        << notices().join(" | ").toStdString();
    // The lost answer alone must not close the dialog; until the user decides, there is no result
    // for the page.
    ASSERT_FALSE(paymentResult.has_value());
    ASSERT_TRUE(clickOnceEnabled(dialog, QStringLiteral("Cancelar")));
    ASSERT_TRUE(waitUntil([&] { return paymentResult.has_value(); }));
    // True although no payment was confirmed: it means "read the expense again", not "the payment
    // succeeded".
    EXPECT_TRUE(*paymentResult);
    EXPECT_EQ(service().requestsTo("POST", route).size(), 1u);
}

// For an expense already paid, the same dialog changes its title, button and request. It has no
// amount to ask for, so it sends receipts to the payment path without registering any payment.
TEST_F(ExpenseDialogsTest, APaidExpenseOnlyTakesReceipts)
{
    const QJsonObject entry = demoEntry("fe59");
    auto* dialog = openPayment<PayExpenseDialog>(showPayExpenseDialog(m_host, entry));
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->dialogTitle()->text(), QStringLiteral("Anexar comprovante"));
    EXPECT_FALSE(part<QLineEdit>(dialog, "payExpenseAmount"));
    EXPECT_TRUE(shows(dialog, QStringLiteral("Já pago")));
    QPushButton* submit = part<QPushButton>(dialog, "payExpenseSubmit");
    EXPECT_EQ(submit->text(), QStringLiteral("Anexar"));
    // Pressed with nothing attached, to show that an empty submission ends in a notice. The dialog
    // stays open, and the same button is used again below.
    QTest::mouseClick(submit, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return notices().contains(QStringLiteral("Anexe ao menos um comprovante.")); }));
    nextFiles({ { "comprovante.pdf", 512 } });
    QTest::mouseClick(part<ReceiptAttachmentsField>(dialog, "receiptAttachments")->attachButton(), Qt::LeftButton);
    ASSERT_TRUE(
        waitUntil([&] { return part<ReceiptAttachmentsField>(dialog, "receiptAttachments")->files().size() == 1; }));
    settleLayouts();
    grabToPng(dialog, "pay_expense_attach");
    QTest::mouseClick(submit, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return paymentResult.has_value(); }, std::chrono::seconds(20)));
    const QJsonObject body = lastBody("POST", "/v1/financial/entries/fe59/register-payment");
    // The keys are compared as a list: no splits and no paid_at, so the request has nothing that
    // could count as a second payment. The unchanged R$ 650,00 below confirms it.
    EXPECT_EQ(body.keys(), QStringList({ "receipt_stored_file_ids" }));
    EXPECT_TRUE(notices().contains(QStringLiteral("Comprovante anexado.")));
    EXPECT_EQ(demoEntry("fe59").value(u"paid_amount_cents"), QJsonValue(65000));
}

// One batch with a mixed result. The rows that went through leave the list, the refused one stays
// with its reason, and leaving the dialog then still answers true because the page's list is out
// of date.
TEST_F(ExpenseDialogsTest, PayingSeveralKeepsTheOneThatFailedWithItsReason)
{
    // The answer depends on the expense in the path, so a single handler serves the whole batch:
    // fe48 is refused and any other is accepted.
    service().replace("POST", "/v1/financial/entries/{id}/register-payment", [](const RecordedRequest& request) {
        if (request.params.value("id") == u"fe48")
            return FakeAnswer::json(QJsonObject { { "message", "Boleto já compensado." } }, 422);
        return FakeAnswer::json(QJsonObject { { "entry", QJsonObject {} } });
    });
    const JsonList entries { demoEntry("fe47"), demoEntry("fe48"), demoEntry("fe49") };
    auto* dialog = openPayment<BulkPayExpensesDialog>(showBulkPayExpensesDialog(m_host, entries));
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->dialogTitle()->text(), QStringLiteral("Pagar 3 contas em lote"));
    QList<BulkPayRow*> rows = dialog->rows();
    ASSERT_EQ(rows.size(), 3);
    type(rows.at(0)->fineEdit(), QStringLiteral("500"));
    type(rows.at(0)->interestEdit(), QStringLiteral("200"));
    // The fine and the interest are added to the balance: 145000 + 500 + 200 = 145700 cents.
    EXPECT_EQ(rows.at(0)->totalCents(), 145700);
    // The total can also be typed directly. fe49 has R$ 2.100,00 open, so R$ 1.000,00 leaves the
    // R$ 1.100,00 named in the message.
    retype(rows.at(2)->totalEdit(), QStringLiteral("100000"));
    EXPECT_TRUE(shows(dialog, QStringLiteral("Abaixo do saldo: fica em aberto R$\u00a01.100,00 (pagamento parcial).")));
    ASSERT_TRUE(chooseOption(part<AppSelectField>(dialog, "bulkBatchMethod"), QStringLiteral("PIX")));
    ASSERT_TRUE(click(dialog, QStringLiteral("Aplicar a todas")));
    EXPECT_EQ(rows.at(1)->method(), QStringLiteral("pix"));
    // The batch's account was left at "Não informada", and applying it clears the account of each
    // row. An unset choice is therefore a value to apply, not a field to skip; the body below
    // accordingly has no bank_account_id.
    EXPECT_EQ(rows.at(1)->accountId(), std::nullopt) << "\"Não informada\" applies too";
    settleLayouts();
    grabToPng(dialog, "bulk_pay_filled");

    ASSERT_TRUE(click(dialog, QStringLiteral("Registrar 3 pagamentos")));
    // The wait ends when two rows have gone, which happens once the results of the batch are in.
    ASSERT_TRUE(waitUntil([&] { return dialog->rows().size() == 1; }));
    EXPECT_EQ(notices().last(),
        QStringLiteral("2 de 3 registrados. As contas que falharam continuam na lista, com o motivo."));
    EXPECT_EQ(dialog->dialogTitle()->text(), QStringLiteral("Pagar 1 contas em lote"));
    EXPECT_TRUE(shows(dialog, QStringLiteral("Boleto já compensado.")));
    // The button's text follows the number of rows, including the singular, so it is looked up by
    // its new label until that appears.
    ASSERT_TRUE(waitUntil([&] { return button(dialog, QStringLiteral("Registrar 1 pagamento")) != nullptr; }));
    settleLayouts();
    grabToPng(dialog, "bulk_pay_failed_row");

    const auto sent = service().requestsTo("POST", "/v1/financial/entries/fe47/register-payment");
    ASSERT_EQ(sent.size(), 1u);
    // The split carries the full 145700, while the notes record how much of it was fine and
    // interest, which the single amount no longer shows.
    EXPECT_EQ(sent.front().json().toObject(),
        QJsonDocument::fromJson(R"({"paid_at": "2026-12-16",
        "splits": [{"amount_cents": 145700, "payment_method": "pix"}],
        "notes": "Baixa em lote · Multa R$\u00a05,00 · Juros R$\u00a02,00"})")
            .object());
    ASSERT_TRUE(click(dialog, QStringLiteral("Cancelar")));
    ASSERT_TRUE(waitUntil([&] { return paymentResult.has_value(); }));
    EXPECT_TRUE(*paymentResult) << "two payments were registered";
}

// A refusal's reason is the service's text: it shows as written, never as markup.
TEST_F(ExpenseDialogsTest, PayingSeveralShowsARefusalReasonAsPlainText)
{
    // The message holds a tag and an ampersand, so a label that interpreted markup would show
    // different characters from those the service sent.
    service().replace("POST", "/v1/financial/entries/{id}/register-payment",
        FakeAnswer::json(QJsonObject { { "message", "Conta <b>bloqueada</b> & revisada" } }, 422));
    auto* dialog = openPayment<BulkPayExpensesDialog>(showBulkPayExpensesDialog(m_host, { demoEntry("fe48") }));
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(click(dialog, QStringLiteral("Registrar 1 pagamento")));
    QLabel* note = nullptr;
    // The note is looked up on each poll because the row may be redrawn when the batch ends; text,
    // visibility and reason are checked together.
    ASSERT_TRUE(waitUntil([&] {
        note = part<QLabel>(dialog, "bulkRowNote");
        return note && note->isVisible() && note->text().contains(u"bloqueada");
    }));
    // A QLabel left on its default format detects tags by itself and would render this text as
    // rich text, so the format must be set explicitly.
    EXPECT_EQ(note->textFormat(), Qt::PlainText);
    EXPECT_TRUE(note->text().contains(QStringLiteral("Conta <b>bloqueada</b> & revisada")));
}

// Leaving with Esc after part of the batch went through still tells the page, which then reloads instead of
// offering the paid expense as open.
TEST_F(ExpenseDialogsTest, PayingSeveralAndLeavingWithEscapeAfterSomeWentThroughTellsThePage)
{
    // fe47 is accepted and fe48 refused, which leaves the dialog open with something already paid:
    // the one case where Esc must not mean "nothing happened".
    service().replace("POST", "/v1/financial/entries/{id}/register-payment", [](const RecordedRequest& request) {
        if (request.params.value("id") == u"fe48")
            return FakeAnswer::json(QJsonObject { { "message", "Boleto já compensado." } }, 422);
        return FakeAnswer::json(QJsonObject { { "entry", QJsonObject {} } });
    });
    auto* dialog = openPayment<BulkPayExpensesDialog>(
        showBulkPayExpensesDialog(m_host, { demoEntry("fe47"), demoEntry("fe48") }));
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(click(dialog, QStringLiteral("Registrar 2 pagamentos")));
    ASSERT_TRUE(waitUntil([&] { return dialog->rows().size() == 1; }));
    QTest::keyClick(dialog, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return paymentResult.has_value(); }));
    EXPECT_TRUE(*paymentResult);

    // With nothing registered, Esc leaves as "Cancelar" does: nothing to reload.
    dialog = openPayment<BulkPayExpensesDialog>(showBulkPayExpensesDialog(m_host, { demoEntry("fe48") }));
    ASSERT_TRUE(dialog);
    QTest::keyClick(dialog, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return paymentResult.has_value(); }));
    EXPECT_FALSE(*paymentResult);
}

// A payment whose answer was lost stays listed, said unconfirmed, and is sent again under the key it had, so the
// service answers it with the first result instead of paying twice; a refused one is sent anew.
TEST_F(ExpenseDialogsTest, PayingSeveralAgainAfterALostAnswerPaysOnce)
{
    const qint64 paidBefore = demoEntry("fe48").value(u"paid_amount_cents").toInteger();
    // The fault is tied to fe48's path, so fe47 and fe49 are registered and confirmed normally and
    // leave the list.
    service().injectFault("POST", "/v1/financial/entries/fe48/register-payment", { FakeFault::Kind::dropAfterWork });
    const JsonList entries { demoEntry("fe47"), demoEntry("fe48"), demoEntry("fe49") };
    auto* dialog = openPayment<BulkPayExpensesDialog>(showBulkPayExpensesDialog(m_host, entries));
    ASSERT_TRUE(dialog);
    // Read while the row is untouched, since the rows change once the batch is sent. It is the
    // amount the stored entry must grow by.
    const qint64 total = dialog->rows().at(1)->totalCents();
    ASSERT_TRUE(click(dialog, QStringLiteral("Registrar 3 pagamentos")));
    ASSERT_TRUE(waitUntil([&] { return dialog->rows().size() == 1; }, std::chrono::seconds(20)));
    EXPECT_TRUE(shows(dialog, ErrorTexts::unconfirmedSave)) << "the outcome is unknown, not a failure";
    // The second press sends the remaining row alone; the two confirmed payments are not repeated.
    // With the last row settled, the dialog closes by itself.
    ASSERT_TRUE(click(dialog, QStringLiteral("Registrar 1 pagamento")));
    ASSERT_TRUE(waitUntil([&] { return paymentResult.has_value(); }, std::chrono::seconds(20)));
    EXPECT_TRUE(*paymentResult);
    const auto sent = service().requestsTo("POST", "/v1/financial/entries/fe48/register-payment");
    ASSERT_EQ(sent.size(), 2u);
    // The key belongs to the payment and survives into the next batch, so the service sees a
    // repetition and not a new payment.
    EXPECT_EQ(sent.at(0).header("Idempotency-Key"), sent.at(1).header("Idempotency-Key"));
    EXPECT_EQ(demoEntry("fe48").value(u"paid_amount_cents").toInteger(), paidBefore + total) << "paid once";
}

// Only lost answers, then "Cancelar": those payments may be registered, so the page is told to read again.
TEST_F(ExpenseDialogsTest, PayingSeveralLeftAfterOnlyLostAnswersTellsThePage)
{
    // A single expense whose answer is lost: there is no confirmed payment in this batch, so the
    // true at the end can come from the doubt alone.
    service().injectFault("POST", "/v1/financial/entries/fe48/register-payment", { FakeFault::Kind::dropAfterWork });
    auto* dialog = openPayment<BulkPayExpensesDialog>(showBulkPayExpensesDialog(m_host, { demoEntry("fe48") }));
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(click(dialog, QStringLiteral("Registrar 1 pagamento")));
    ASSERT_TRUE(waitUntil([&] { return shows(dialog, ErrorTexts::unconfirmedSave); }, std::chrono::seconds(20)));
    ASSERT_FALSE(paymentResult.has_value());
    // The button becomes usable again when the batch has ended, which may be slightly after the
    // unconfirmed text appears.
    ASSERT_TRUE(clickOnceEnabled(dialog, QStringLiteral("Cancelar")));
    ASSERT_TRUE(waitUntil([&] { return paymentResult.has_value(); }));
    EXPECT_TRUE(*paymentResult);
}

// Tries each way out while the requests are pending, then again after they failed. Both expenses
// were answered with an error, so leaving at the end reports false.
TEST_F(ExpenseDialogsTest, PayingSeveralCannotBeLeftWhileTheBatchIsSent)
{
    // The long delay keeps the batch running while the three attempts below are made; a quick
    // answer could end it first and let one of them close the dialog.
    service().replace("POST", "/v1/financial/entries/{id}/register-payment",
        FakeAnswer::json(QJsonObject { { "message", "Fora do ar." } }, 503).after(std::chrono::milliseconds(3500)));
    const JsonList entries { demoEntry("fe52"), demoEntry("fe53") };
    auto* dialog = openPayment<BulkPayExpensesDialog>(showBulkPayExpensesDialog(m_host, entries));
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(click(dialog, QStringLiteral("Registrar 2 pagamentos")));
    ASSERT_TRUE(waitUntil(
        [&] { return !service().requestsTo("POST", "/v1/financial/entries/fe52/register-payment").empty(); }));
    QTest::keyClick(dialog, Qt::Key_Escape);
    // The title may have no close button, so it is pressed if present; Esc and reject() are tried
    // in any case.
    if (AppIconButton* close = dialog->dialogTitle()->closeButton())
        QTest::mouseClick(close, Qt::LeftButton);
    dialog->reject();
    EXPECT_TRUE(dialog->isVisible()) << "a dismissed batch would be paid again from a new one";
    EXPECT_FALSE(part<QPushButton>(dialog, "bulkCancel")->isEnabled());
    EXPECT_FALSE(paymentResult.has_value());

    // "Cancelar" becoming usable marks the end of the batch. It is the signal to wait for here, as
    // no row leaves the list when both payments fail.
    ASSERT_TRUE(waitUntil([&] { return part<QPushButton>(dialog, "bulkCancel")->isEnabled(); }));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->rows().size(), 2) << "both failed and stay to be sent again";
    ASSERT_TRUE(click(dialog, QStringLiteral("Cancelar")));
    ASSERT_TRUE(waitUntil([&] { return paymentResult.has_value(); }));
    EXPECT_FALSE(*paymentResult);
}

// A complete success closes the dialog without another press. Before that, one row with a total of
// zero holds back the entire batch, so a mistake in one line cannot leave the others half sent.
TEST_F(ExpenseDialogsTest, PayingSeveralThatAllGoThroughClosesTheDialog)
{
    const JsonList entries { demoEntry("fe52"), demoEntry("fe53") };
    auto* dialog = openPayment<BulkPayExpensesDialog>(showBulkPayExpensesDialog(m_host, entries));
    ASSERT_TRUE(dialog);
    retype(dialog->rows().at(0)->totalEdit(), QStringLiteral("0"));
    ASSERT_TRUE(click(dialog, QStringLiteral("Registrar 2 pagamentos")));
    ASSERT_TRUE(waitUntil(
        [&] { return notices().contains(QStringLiteral("Informe o valor total pago em todas as linhas.")); }));
    // Checks the row at fault; the message asks for a total in all rows, and nothing is sent until
    // each has one.
    EXPECT_TRUE(service().requestsTo("POST", "/v1/financial/entries/fe52/register-payment").empty());
    // The row accepts a new total after the refusal. R$ 2.300,00 settles fe52, which the service
    // reports as paid below, not as partial.
    retype(dialog->rows().at(0)->totalEdit(), QStringLiteral("230000"));
    ASSERT_TRUE(click(dialog, QStringLiteral("Registrar 2 pagamentos")));
    ASSERT_TRUE(waitUntil([&] { return paymentResult.has_value(); }));
    EXPECT_TRUE(*paymentResult);
    EXPECT_TRUE(notices().contains(QStringLiteral("2 pagamentos registrados.")));
    EXPECT_EQ(demoEntry("fe52").value(u"status"), QJsonValue("paid"));
    EXPECT_EQ(demoEntry("fe53").value(u"status"), QJsonValue("paid"));
    // An empty list answers false without opening a dialog; otherwise this wait would have nobody
    // to end it.
    EXPECT_FALSE(waitForTask(showBulkPayExpensesDialog(m_host, {})));
}

// On a 1024×700 window the expense form with its instalments and the batch payment fit, their buttons in view.
TEST_F(ExpenseDialogsTest, TheExpenseDialogsFitASmallWindow)
{
    // Made smaller before either dialog opens, so that they take their size from the small window.
    resizeWindow(1024, 700);
    ExpenseFormDialog* form = openForm({ .categories = expenseCategories() });
    ASSERT_TRUE(form);
    fillExpense(form, QStringLiteral("Autoclave"), QStringLiteral("600000"), QStringLiteral("10012027"));
    tick(part<QCheckBox>(form, "expenseInstallmentsSwitch"));
    // Six rows make the form much taller than the default two, which is what puts its buttons at
    // risk of being pushed out of view.
    retype(part<ExpensePlanSection>(form, "expensePlanSection")->countEdit(), QStringLiteral("6"));
    grabDialogToPng(form, "expense_form_1024");
    EXPECT_LE(form->width(), 1024);
    EXPECT_LE(form->height(), 700);
    // Fitting the window is not enough: the save button must also be visible with the rows in
    // place.
    EXPECT_TRUE(part<QPushButton>(form, "expenseSave")->isVisible());
    form->forceReject();

    const JsonList entries { demoEntry("fe47"), demoEntry("fe48"), demoEntry("fe49") };
    auto* bulk = openPayment<BulkPayExpensesDialog>(showBulkPayExpensesDialog(m_host, entries));
    ASSERT_TRUE(bulk);
    // Each row's account reads as the account once the accounts are in.
    ASSERT_TRUE(waitUntil(
        [&] { return bulk->rows().first()->accountField()->dropDown()->currentText() == u"Itaú — conta corrente"; }));
    grabDialogToPng(bulk, "bulk_pay_1024");
    EXPECT_LE(bulk->width(), 1024);
    EXPECT_LE(bulk->height(), 700);
    EXPECT_TRUE(part<QPushButton>(bulk, "bulkSubmit")->isVisible());
    bulk->forceReject();
}
