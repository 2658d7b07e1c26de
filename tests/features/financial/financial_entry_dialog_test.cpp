// New and edited receivables and payables on the financial page: what the form sends for each type, the
// instalment preview, strict due days, the edit's status choices and payment day, and the row menu's
// status changes, cancelling and deleting, with the demo clinic behind the page.

#include "core/api/financial/financial_api.h"
#include "core/api/financial_register/financial_register_api.h"
#include "core/diagnostics/error_message.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/data/count_badge.h"
#include "core/widgets/dialogs/app_choice_dialog.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/fields/app_date_field.h"
#include "core/widgets/navigation/app_tab_chip.h"
#include "core/widgets/select/app_manage_entry.h"
#include "core/widgets/select/app_select_field.h"
#include "core/widgets/select/app_select_search_menu.h"
#include "features/financial/financial_entry_dialogs.h"
#include "features/financial/financial_schedule_table.h"
#include "features/financial/models/entry_form_rules.h"
#include "features/financial/screens/financial_entry_actions.h"
#include "features/financial/screens/financial_screen.h"
#include "features/financial/widgets/entry_installment_preview.h"
#include "features/financial/widgets/expense_form_dialog.h"
#include "features/financial/widgets/financial_categories_manager.h"
#include "features/financial/widgets/financial_entry_dialog.h"
#include "features/financial/widgets/financial_pending_section.h"
#include "features/financial/widgets/financial_schedule_section.h"
#include "features/financial/widgets/financial_tab_panel.h"
#include "features/financial/widgets/schedule_painting.h"
#include "features/payment_account/outflow_code_dialog.h"
#include "features/payment_account/widgets/pay_bill_dialog.h"
#include "features/payments/card_receivables_section.h"

#include "financial_screen_fixture.h"
#include "hurried_deletion.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QApplication>
#include <QCheckBox>
#include <QJsonArray>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace oravela;
using namespace oravela::tests;

namespace {

// A receivable that passes the form's checks, so a test can spoil one field and know which one
// caused the answer. The description is padded with spaces to show that the body trims it, and the
// due day is a 31st, so monthly instalments starting there have to be shortened in February.
NewEntryValues incomeValues()
{
    NewEntryValues values;
    values.type = QStringLiteral("income");
    values.categoryId = QStringLiteral("fc1");
    values.description = QStringLiteral("  Consulta  ");
    values.amountText = QStringLiteral("R$ 100,00");
    values.dueText = QStringLiteral("31/01/2027");
    return values;
}

} // namespace

// Builds one income and then turns a copy of it into an expense. The typed texts become typed
// values on the way: "R$ 100,00" is sent as 10000 cents, "31/01/2027" as "2027-01-31" and the
// provider "7" as a number, while the patient's id stays a string.
TEST(EntryFormRules, TheBodySendsOnlyWhatTheTypeShows)
{
    NewEntryValues income = incomeValues();
    income.providerId = QStringLiteral("7");
    income.patientId = QStringLiteral("p1");
    // A class is set on the income on purpose: the body must leave it out because of the type, not
    // because the field was empty.
    income.classification = QStringLiteral("fixed");
    income.recurrence = QStringLiteral("monthly");
    // Repetition and reminder are both on with their number fields left empty. The body still
    // carries numbers for them, 1 repetition and 0 days before, rather than dropping the keys.
    income.recurrenceCountText = QString();
    income.reminder = true;
    income.reminderDaysText = QString();
    const QJsonObject body = newEntryBody(income);
    EXPECT_EQ(body.value(u"description"), QJsonValue("Consulta"));
    EXPECT_EQ(body.value(u"amount_cents"), QJsonValue(10000));
    EXPECT_EQ(body.value(u"due_date"), QJsonValue("2027-01-31"));
    EXPECT_EQ(body.value(u"provider_user_id"), QJsonValue(7));
    EXPECT_EQ(body.value(u"patient_id"), QJsonValue("p1"));
    EXPECT_EQ(body.value(u"recurrence_count"), QJsonValue(1)) << "an empty count repeats once";
    EXPECT_EQ(body.value(u"reminder_days_before"), QJsonValue(0));
    // Null and absent are different answers here: the income names the key with null, while the
    // expense below does not carry the key at all.
    EXPECT_TRUE(body.contains(u"nfse_mode") && body.value(u"nfse_mode").isNull());
    EXPECT_FALSE(body.contains(u"classification")) << "an income has no class";
    EXPECT_FALSE(body.contains(u"installments"));

    // Switched to an expense after choosing a provider and a patient: those fields are gone from the form,
    // so they are not sent.
    NewEntryValues expense = income;
    // The copy keeps the provider, patient, class and monthly repetition of the income. What is
    // missing from its body is therefore left out by the type or by the instalments, not by a lack
    // of values.
    expense.type = QStringLiteral("expense");
    // Instalments are switched on while the recurrence is still "monthly", so both are set at
    // once. The body must pick the instalments and leave the recurrence out.
    expense.installments = true;
    expense.installmentCountText = QStringLiteral("3");
    const QJsonObject sent = newEntryBody(expense);
    EXPECT_FALSE(sent.contains(u"provider_user_id"));
    EXPECT_FALSE(sent.contains(u"patient_id"));
    EXPECT_FALSE(sent.contains(u"nfse_mode"));
    EXPECT_EQ(sent.value(u"classification"), QJsonValue("fixed"));
    EXPECT_EQ(sent.value(u"installments"), QJsonValue(3));
    EXPECT_FALSE(sent.contains(u"recurrence")) << "instalments and repetition never go together";
}

// Runs the form's check over a valid receivable with one change per case and compares the exact
// notice. A case without a notice must pass, such as 29/02/2024, which exists because 2024 is a
// leap year, while 31/02/2025 and a day without its year are refused.
TEST(EntryFormRules, EveryCheckOfTheNewEntryHasItsNotice)
{
    const struct
    {
        // Applied to a fresh set of valid values, so a case needs to name just the field it
        // spoils.
        std::function<void(NewEntryValues&)> change;
        // The notice expected for the change; nullopt means that the entry may be saved.
        std::optional<QString> problem;
    } cases[] = {
        { [](NewEntryValues&) {}, std::nullopt },
        { [](NewEntryValues& v) { v.categoryId.reset(); },
            QStringLiteral("Selecione uma categoria antes de salvar. Para criar uma, use a engrenagem ao lado do "
                           "campo Categoria.") },
        { [](NewEntryValues& v) { v.amountText = QStringLiteral("R$ 0,00"); },
            QStringLiteral("Informe um valor válido.") },
        { [](NewEntryValues& v) { v.dueText = QStringLiteral("31/02/2025"); },
            QStringLiteral("Data de vencimento inválida.") },
        { [](NewEntryValues& v) { v.dueText = QStringLiteral("01/02"); },
            QStringLiteral("Data de vencimento inválida.") },
        { [](NewEntryValues& v) { v.dueText = QStringLiteral("29/02/2024"); }, std::nullopt },
        { [](NewEntryValues& v) {
             // One instalment lies just under the lower bound: a split needs at least 2, so 1 is
             // told as too few instead of being taken as an entry that is not split.
             v.installments = true;
             v.installmentCountText = QStringLiteral("1");
         },
            QStringLiteral("Informe pelo menos 2 parcelas.") },
        { [](NewEntryValues& v) {
             // An empty count with instalments switched on gets the same notice as 1. It does not
             // fall back to a default, unlike the empty repetition count, which is sent as 1.
             v.installments = true;
             v.installmentCountText = QString();
         },
            QStringLiteral("Informe pelo menos 2 parcelas.") },
        { [](NewEntryValues& v) {
             // The upper bound has its own notice: 9999 is above the 120 instalments allowed, and
             // it is refused rather than cut down to 120.
             v.installments = true;
             v.installmentCountText = QStringLiteral("9999");
         },
            QStringLiteral("Divida em no máximo 120 parcelas.") },
    };
    int index = 0;
    for (const auto& testCase : cases) {
        // Rebuilt for each case, so that a change made by one case cannot leak into the next and
        // cause its notice.
        NewEntryValues values = incomeValues();
        testCase.change(values);
        EXPECT_EQ(newEntryProblem(values), testCase.problem) << "case " << index++;
    }
}

// Each part gets the amount divided in whole cents, rounded down, and the last part takes what is
// left. 10000 cents in 3 give 3333, 3333 and 3334; 5 cents in 3 give 1, 1 and 3. The parts always
// add up to the typed amount.
TEST(EntryFormRules, ThePreviewSplitsIntoWholeCentsOnClampedMonths)
{
    const struct
    {
        QString amount;
        QString count;
        QString due;
        QList<qint64> cents;
        // The months are counted from the first due day, not from the previous part: 31/01 gives
        // 28/02 and then 31/03. Stepping from the shortened February day would give 28/03 instead.
        QList<QDate> days;
    } cases[] = {
        { "R$ 100,00", "3", "31/01/2025", { 3333, 3333, 3334 },
            { QDate(2025, 1, 31), QDate(2025, 2, 28), QDate(2025, 3, 31) } },
        { "R$ 0,05", "3", "15/11/2025", { 1, 1, 3 }, { QDate(2025, 11, 15), QDate(2025, 12, 15), QDate(2026, 1, 15) } },
        { "R$ 100,00", "1", "31/01/2025", {}, {} },
        { "R$ 100,00", "3", "31/02/2025", {}, {} },
    };
    for (const auto& testCase : cases) {
        // A count of 1 or an impossible day such as 31/02/2025 gives an empty list, so the preview
        // has nothing to show while the form is incomplete.
        const QList<ExpenseInstallment> parts = newEntryPreview(testCase.amount, testCase.count, testCase.due);
        QList<qint64> cents;
        QList<QDate> days;
        for (const ExpenseInstallment& part : parts) {
            cents.append(part.cents);
            days.append(part.dueDate);
        }
        EXPECT_EQ(cents, testCase.cents) << testCase.amount.toStdString() << " " << testCase.due.toStdString();
        EXPECT_EQ(days, testCase.days);
    }
    // Thirteen parts reach the same month one year later: the first is due on 29/02/2024 and the
    // last twelve months on, in February 2025, which ends on the 28th.
    const QList<ExpenseInstallment> leap = newEntryPreview("R$ 130,00", "13", "29/02/2024");
    // The size has to be asserted before the last part is read, because last() may not be called
    // on an empty list.
    ASSERT_EQ(leap.size(), 13);
    EXPECT_EQ(leap.last().dueDate, QDate(2025, 2, 28));
}

// The second argument of editEntryBody is the payment day the chosen one is compared with. With
// 15/12/2026 on both sides the day is left out; with no earlier day it is sent as "2026-12-15".
TEST(EntryFormRules, TheEditSendsThePaymentDayOnlyWhenPaidAndMoved)
{
    EditEntryValues values;
    values.type = QStringLiteral("income");
    values.categoryId = QStringLiteral("fc1");
    values.amountText = QStringLiteral("R$ 250,00");
    values.dueText = QStringLiteral("10/12/2026");
    values.status = QStringLiteral("paid");
    values.paidOn = QDate(2026, 12, 15);
    EXPECT_FALSE(editEntryBody(values, QDate(2026, 12, 15)).contains(u"paid_at")) << "unchanged";
    EXPECT_EQ(editEntryBody(values, std::nullopt).value(u"paid_at"), QJsonValue("2026-12-15"));
    // The payment day chosen above is still in the values. The status alone has to keep it out of
    // the body once the entry is pending.
    values.status = QStringLiteral("pending");
    const QJsonObject pending = editEntryBody(values, std::nullopt);
    EXPECT_FALSE(pending.contains(u"paid_at"));
    // Unlike the body of a new entry, which leaves out what the type does not show, the edit names
    // these fields with null when they have no value.
    for (const char* key : { "payment_method", "supplier", "classification", "provider_user_id" })
        EXPECT_TRUE(pending.contains(QLatin1String(key)) && pending.value(QLatin1String(key)).isNull()) << key;
    values.type = QStringLiteral("expense");
    // The provider is filled in although the type is now expense. It must go as null, while the
    // class, which belongs to an expense, goes with its value.
    values.providerId = QStringLiteral("7");
    values.classification = QStringLiteral("variable");
    const QJsonObject expense = editEntryBody(values, std::nullopt);
    EXPECT_TRUE(expense.value(u"provider_user_id").isNull());
    EXPECT_EQ(expense.value(u"classification"), QJsonValue("variable"));
}

// Once a receivable has money recorded, its choices shrink to "paid" plus the status currently
// chosen. That is why a partial entry offers "paid" and "partial", but just "paid" as soon as
// "paid" is chosen.
TEST(EntryFormRules, AReceivableWithMoneyInCannotGoBackToOpenFromTheForm)
{
    // Answers the codes in the order they are offered and drops the labels, so the comparisons
    // below also fix the order of the choices.
    const auto codes = [](const QJsonObject& entry, const QString& chosen) {
        QStringList list;
        for (const auto& [code, label] : entryStatusChoices(entry, chosen))
            list.append(code);
        return list;
    };
    const QJsonObject income { { "category", QJsonObject { { "type", "income" } } }, { "status", "pending" } };
    EXPECT_EQ(codes(income, "pending"), QStringList({ "pending", "paid", "partial", "cancelled" }));
    QJsonObject partial = income;
    partial["status"] = "partial";
    // Money already received, together with the partial status, is what closes the way back to
    // "pending" and "cancelled" for this entry.
    partial["paid_amount_cents"] = 1000;
    EXPECT_EQ(codes(partial, "partial"), QStringList({ "paid", "partial" }));
    EXPECT_EQ(codes(partial, "paid"), QStringList({ "paid" }));
    QJsonObject review = income;
    // A receivable in review is held to the same rule as a partial one, although no paid amount is
    // set on it: "pending" and "cancelled" are not offered.
    review["status"] = "in_review";
    EXPECT_EQ(codes(review, "in_review"), QStringList({ "paid", "in_review" }));
    // The limit is for receivables. A payable that was paid keeps the four choices, so its payment
    // can be undone from the form.
    const QJsonObject paidExpense { { "category", QJsonObject { { "type", "expense" } } }, { "status", "paid" } };
    EXPECT_EQ(codes(paidExpense, "paid"), QStringList({ "pending", "paid", "partial", "cancelled" }));
    EXPECT_TRUE(entryHasRecordedReceipt(QJsonObject { { "status", "paid" } })) << "no category counts as income";
}

namespace {

// Helpers for driving the whole page. Entries are named by their ids in the demo data and read
// from the page's state, while the rows are clicked at the rectangles the table answers. A click
// therefore needs a page that has loaded and whose layout has settled.
class FinancialEntryScreenTest : public FinancialScreenFixture
{
protected:
    FinancialScreen* openPage(const QString& type)
    {
        FinancialPageRoute route;
        route.type = type;
        auto* screen = show(new FinancialScreen(route));
        // EXPECT is used because ASSERT cannot stand in a function that returns a value. After a
        // timeout the page is still returned and the test goes on with the failure recorded.
        EXPECT_TRUE(waitUntil([screen] { return screen->state().status() == LoadStatus::ready; }));
        // The rectangles of the rows are asked for right after this, and they are right only once
        // the table has its final size.
        settleLayouts();
        return screen;
    }

    // Goes before entryOf in the conditions that wait for a reload: the && keeps the entries from
    // being read while the page has none to give.
    static bool ready(const FinancialScreen* screen) { return screen->state().status() == LoadStatus::ready; }

    // Needs a page whose state holds a value. It searches the entries the page loaded, not the
    // service, so waiting on it shows that the page has read a change again. An unknown id gives
    // an empty object, which a test can check with isEmpty().
    static QJsonObject entryOf(const FinancialScreen* screen, const QString& id)
    {
        for (const QJsonObject& entry : screen->state().value()->entries) {
            if (entry.value(u"id").toString() == id)
                return entry;
        }
        return {};
    }

    // Takes the latest request to the path, so after a refused save and a second try it answers
    // what the second try sent. Without a request it answers an empty object.
    QJsonObject lastBody(const QByteArray& method, const QString& path)
    {
        const auto sent = service().requestsTo(method, path);
        return sent.empty() ? QJsonObject() : sent.back().json().toObject();
    }

    // The page over its receivables, with a new receivable's dialog open.
    FinancialEntryDialog* openNewReceivable()
    {
        FinancialScreen* screen = openPage(QStringLiteral("income"));
        FinancialEntryInputs income;
        income.type = QStringLiteral("income");
        screen->entryActions()->openNewEntry(income);
        return openedDialog();
    }

    // Waits for the dialog to be visible and answers null when it never is, so the tests assert
    // the pointer before using it. The pointer is assigned inside the condition, which spares a
    // second search after the wait.
    FinancialEntryDialog* openedDialog()
    {
        FinancialEntryDialog* dialog = nullptr;
        EXPECT_TRUE(waitUntil([&] { return (dialog = visibleDialog<FinancialEntryDialog>()) != nullptr; }));
        return dialog;
    }

    // A click on a row's body, left of its menu, opens the row.
    static bool clickRowBody(FinancialScheduleTable* table, const QString& id)
    {
        // The menu's rectangle serves to find the row: its height on the table tells which row is
        // meant. An empty rectangle means there is nothing to aim at, and the caller gets false.
        const QRect menu = table->partRect(id, ScheduleHit::menu);
        if (menu.isEmpty())
            return false;
        // 300 pixels to the left of the menu, at the same height, lies within the row but off its
        // menu. The table has to be wide enough for that point to fall on the row.
        QTest::mouseClick(table->rowsViewport(), Qt::LeftButton, {}, QPoint(menu.left() - 300, menu.center().y()));
        return true;
    }

    static void clickPart(FinancialScheduleTable* table, const QString& id, ScheduleHit hit)
    {
        const QRect part = table->partRect(id, hit);
        // The assertion ends this helper alone, since it returns void; a caller carries on after
        // it with the failure recorded.
        ASSERT_FALSE(part.isEmpty()) << id.toStdString();
        QTest::mouseClick(table->rowsViewport(), Qt::LeftButton, {}, part.center());
    }

    // Opens a row's "Mais ações" menu and answers its texts (the menu stays open).
    static QStringList rowMenu(FinancialScheduleTable* table, const QString& id)
    {
        // The popup is looked up through the application because the table does not hand it out.
        // Separators are skipped, so the texts can be compared as one plain list in the order
        // shown.
        clickPart(table, id, ScheduleHit::menu);
        QMenu* menu = nullptr;
        if (!waitUntil([&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr; }))
            return {};
        QStringList texts;
        for (QAction* action : menu->actions()) {
            if (!action->isSeparator())
                texts.append(action->text());
        }
        return texts;
    }

    // Works on the popup that is open now, so rowMenu has to come first. The text must match in
    // full, and a text that is not there fails the test instead of choosing nothing in silence.
    static void chooseInMenu(const QString& text)
    {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_TRUE(menu);
        for (QAction* action : menu->actions()) {
            if (action->text() == text) {
                // Triggering an action from code does not close its menu as a click would. Without
                // the close the old popup would stay active, and the next search for a popup could
                // find it.
                action->trigger();
                menu->close();
                return;
            }
        }
        FAIL() << text.toStdString();
    }
};

} // namespace

// Fills the form, has its first save refused with 422 and its second accepted with 201. The dialog
// has to survive the first with what was typed and close after the second, so that trying again
// needs no new typing.
TEST_F(FinancialEntryScreenTest, ANewReceivableInInstalmentsIsSavedOnceTheServiceTakesIt)
{
    FinancialScreen* screen = openPage(QStringLiteral("income"));
    FinancialEntryInputs income;
    income.type = QStringLiteral("income");
    screen->entryActions()->openNewEntry(income);
    FinancialEntryDialog* dialog = openedDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(findNamed<QLineEdit>(dialog, "entryDueDate")->text(), QStringLiteral("16/12/2026"))
        << "today is the clinic's day";
    EXPECT_FALSE(findNamed<QPushButton>(dialog, "entrySaveAndPay")->isVisible())
        << "receiving is not offered while the page cannot take a receivable's payment";
    type(findNamed<QLineEdit>(dialog, "entryDescription"), QStringLiteral("Ortodontia"));
    // Digits are typed as cents: "10000" stands for R$ 100,00 and is sent as 10000.
    type(findNamed<QLineEdit>(dialog, "entryAmount"), QStringLiteral("10000"));
    // The date is typed without separators; 31012027 is sent as 2027-01-31 further down.
    retype(findNamed<QLineEdit>(dialog, "entryDueDate"), QStringLiteral("31012027"));
    findNamed<QCheckBox>(dialog, "entryInstallments")->click();
    // Switching on the instalments hides the repetition, in step with the body, which never
    // carries both.
    EXPECT_FALSE(findNamed<AppSelectField>(dialog, "entryRecurrence")->isVisible());
    retype(findNamed<QLineEdit>(dialog, "entryInstallmentCount"), QStringLiteral("3"));
    // The heading shows the ordinary part, R$ 33,33. The odd cent appears just in the last row,
    // 33,34, so that the three rows add up to R$ 100,00.
    EXPECT_EQ(dialog->preview()->heading(), QStringLiteral("3x de R$\u00a033,33"));
    EXPECT_EQ(dialog->preview()->rowTexts(),
        QStringList({ QStringLiteral("Parcela 1 — 31/01/2027 · R$\u00a033,33"),
            QStringLiteral("Parcela 2 — 28/02/2027 · R$\u00a033,33"),
            QStringLiteral("Parcela 3 — 31/03/2027 · R$\u00a033,34") }));
    settleLayouts();
    grabToPng(dialog, "financial_new_receivable");

    // Replaces the demo clinic's own answer for this call, so the refusal comes from the service
    // after the form's checks have passed.
    service().replace(
        "POST", "/v1/financial/entries", FakeAnswer::json(QJsonObject { { "message", "Categoria inativa." } }, 422));
    ASSERT_TRUE(click(dialog, QStringLiteral("Salvar")));
    // The service's own words stand alone.
    ASSERT_TRUE(waitUntil([&] { return notices().contains("Categoria inativa."); }));
    EXPECT_FALSE(notices().contains("Erro ao criar lançamento: Categoria inativa."));
    EXPECT_TRUE(dialog->isVisible()) << "a refused save keeps everything typed";
    EXPECT_EQ(findNamed<QLineEdit>(dialog, "entryDescription")->text(), QStringLiteral("Ortodontia"));

    // Takes the place of the refusal set above; from here on the same unchanged form is accepted.
    service().replace("POST", "/v1/financial/entries",
        FakeAnswer::json(QJsonObject { { "entry", QJsonObject { { "id", "fe900" } } } }, 201));
    ASSERT_TRUE(click(dialog, QStringLiteral("Salvar")));
    ASSERT_TRUE(waitUntil([&] { return notices().contains(QStringLiteral("Conta a receber criada.")); }));
    EXPECT_EQ(noticeTypeOf(window(), QStringLiteral("Conta a receber criada.")), AppNoticeType::info);
    EXPECT_FALSE(visibleDialog<FinancialEntryDialog>());
    const QJsonObject body = lastBody("POST", "/v1/financial/entries");
    // The test never chose a category, so this is the one the dialog had selected when it opened.
    EXPECT_EQ(body.value(u"category_id"), QJsonValue("fc1"));
    EXPECT_EQ(body.value(u"amount_cents"), QJsonValue(10000));
    EXPECT_EQ(body.value(u"due_date"), QJsonValue("2027-01-31"));
    EXPECT_EQ(body.value(u"installments"), QJsonValue(3));
}

// A receivable whose answer was lost may be stored: left with "Cancelar", the page reads its entries again
// instead of showing a list without it (a new try from a fresh dialog would register it twice).
TEST_F(FinancialEntryScreenTest, ANewReceivableLeftAfterALostAnswerIsReadAgain)
{
    // Opened through the helper, which fixes the type to income; the amount is the one field that
    // still has to be typed before the form can be saved.
    FinancialEntryDialog* dialog = openNewReceivable();
    ASSERT_TRUE(dialog);
    type(findNamed<QLineEdit>(dialog, "entryAmount"), QStringLiteral("10000"));
    service().replace("POST", "/v1/financial/entries", FakeAnswer::dropped());
    ASSERT_TRUE(click(dialog, QStringLiteral("Salvar")));
    ASSERT_TRUE(waitUntil([&] { return notices().join(u'|').contains(ErrorTexts::unconfirmed); }))
        << notices().join(u'|').toStdString();
    // The same dialog must still be open after the unconfirmed answer, so the user can decide what
    // to do with what was typed.
    ASSERT_EQ(visibleDialog<FinancialEntryDialog>(), dialog);
    // Counted after the lost save and before the dialog is left, so the wait below can be met just
    // by a read that comes afterwards.
    const size_t reads = service().requestsTo("GET", "/v1/financial/entries").size();
    ASSERT_TRUE(clickOnceEnabled(dialog, QStringLiteral("Cancelar")));
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("GET", "/v1/financial/entries").size() > reads; }));
    EXPECT_FALSE(notices().contains(QStringLiteral("Conta a receber criada.")));
}

// The field accepts 31/02/2027 while it is being typed; the day is judged when saving. The notice
// has to come from the form itself, which shows in the service having received no request.
TEST_F(FinancialEntryScreenTest, AnImpossibleDueDayIsRefusedAndNothingIsSent)
{
    FinancialEntryDialog* dialog = openNewReceivable();
    ASSERT_TRUE(dialog);
    type(findNamed<QLineEdit>(dialog, "entryAmount"), QStringLiteral("5000"));
    retype(findNamed<QLineEdit>(dialog, "entryDueDate"), QStringLiteral("31022027"));
    ASSERT_TRUE(click(dialog, QStringLiteral("Salvar")));
    ASSERT_TRUE(waitUntil([&] { return notices().contains(QStringLiteral("Data de vencimento inválida.")); }));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(service().requestsTo("POST", "/v1/financial/entries").empty());
    dialog->reject();
}

// The edit sends the difference from the stored entry. Choosing "Pago" brings up the payment day,
// already filled with the clinic's today, and these two values are the whole body.
TEST_F(FinancialEntryScreenTest, EditingAReceivableSendsOnlyItsStatusAndPaymentDay)
{
    FinancialScreen* screen = openPage(QStringLiteral("income"));
    FinancialScheduleTable* table = screen->incomeSchedule()->table();
    ASSERT_TRUE(clickRowBody(table, QStringLiteral("fe24")));
    FinancialEntryDialog* dialog = openedDialog();
    ASSERT_TRUE(dialog);
    auto* status = findNamed<AppSelectField>(dialog, "entryStatus");
    auto* paidOn = findNamed<AppDateField>(dialog, "entryPaidOn");
    // Hidden while the receivable is open, because a payment day has no meaning before the status
    // says it was paid.
    EXPECT_FALSE(paidOn->isVisible());
    ASSERT_TRUE(chooseOption(status, QStringLiteral("Pago")));
    EXPECT_TRUE(paidOn->isVisible());
    // Nobody typed this day: it is the same 16/12/2026 that a new receivable gets as its due day.
    EXPECT_EQ(paidOn->value(), QDate(2026, 12, 16));
    grabToPng(dialog, "financial_edit_receivable");
    resizeWindow(1024, 700);
    settleLayouts();
    grabToPng(dialog, "financial_edit_receivable_1024");
    ASSERT_TRUE(click(dialog, QStringLiteral("Salvar")));
    ASSERT_TRUE(waitUntil([&] { return notices().contains(QStringLiteral("Lançamento atualizado.")); }));
    EXPECT_EQ(noticeTypeOf(window(), QStringLiteral("Lançamento atualizado.")), AppNoticeType::info);
    // Only the status and its day change: the amount, category and the rest are not written again.
    EXPECT_EQ(lastBody("PUT", "/v1/financial/entries/fe24"),
        (QJsonObject { { "status", "paid" }, { "paid_at", "2026-12-16" } }));
    // The notice may come before the page has read its entries again, so the new status is waited
    // for separately.
    ASSERT_TRUE(waitUntil([&] { return ready(screen) && entryOf(screen, "fe24").value(u"status") == "paid"; }));
}

// Two refusals with the same status, 422, differ in their body. Without a message the dialog falls
// back to its own sentence; with one, the service's sentence is shown alone, without the dialog's
// sentence in front.
TEST_F(FinancialEntryScreenTest, ARefusedEditIsToldInTheServicesWordsOrTheDialogsOwn)
{
    FinancialScreen* screen = openPage(QStringLiteral("income"));
    ASSERT_TRUE(clickRowBody(screen->incomeSchedule()->table(), QStringLiteral("fe24")));
    FinancialEntryDialog* dialog = openedDialog();
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(chooseOption(findNamed<AppSelectField>(dialog, "entryStatus"), QStringLiteral("Pago")));
    // The empty object is the case without a message: the service refuses but does not say why.
    service().replace("PUT", "/v1/financial/entries/fe24", FakeAnswer::json(QJsonObject {}, 422));
    ASSERT_TRUE(click(dialog, QStringLiteral("Salvar")));
    ASSERT_TRUE(waitUntil([&] { return notices().contains(QStringLiteral("Erro ao atualizar lançamento.")); }));
    EXPECT_TRUE(dialog->isVisible()) << "a refused save keeps the dialog";
    service().replace("PUT", "/v1/financial/entries/fe24",
        FakeAnswer::json(QJsonObject { { "message", "Lançamento conciliado não pode mudar." } }, 422));
    ASSERT_TRUE(click(dialog, QStringLiteral("Salvar")));
    ASSERT_TRUE(waitUntil([&] { return notices().contains(QStringLiteral("Lançamento conciliado não pode mudar.")); }));
    EXPECT_FALSE(
        notices().contains(QStringLiteral("Erro ao atualizar lançamento: Lançamento conciliado não pode mudar.")));
    EXPECT_TRUE(dialog->isVisible());
}

// Follows one payable from open to paid and back through its row menu, whose entries depend on the
// status the page holds. Each step therefore waits for the reload before the menu is opened again.
TEST_F(FinancialEntryScreenTest, TheRowMenuMarksCancelsAndRefusesToDeletePlanInstalments)
{
    FinancialScreen* screen = openPage(QStringLiteral("expense"));
    FinancialScheduleTable* table = screen->schedule();
    EXPECT_EQ(rowMenu(table, "fe47"),
        QStringList({ "Editar", "Excluir", "Marcar como pago", "Pagar boleto com o saldo", "Cancelar lançamento" }));
    chooseInMenu(QStringLiteral("Marcar como pago"));
    ASSERT_TRUE(waitUntil([&] { return notices().contains(QStringLiteral("Marcado como pago.")); }));
    // The whole body is compared: marking from the menu sends no payment day, unlike the edit
    // dialog, which sends "paid_at" too.
    EXPECT_EQ(lastBody("PUT", "/v1/financial/entries/fe47"), QJsonObject({ { "status", "paid" } }))
        << "only the status goes";
    // The menu is built from the loaded entry. Opened before this reload, it would still list the
    // choices of an open payable.
    ASSERT_TRUE(waitUntil([&] { return ready(screen) && entryOf(screen, "fe47").value(u"status") == "paid"; }));
    settleLayouts();
    EXPECT_EQ(
        rowMenu(table, "fe47"), QStringList({ "Editar", "Excluir", "Desfazer o pagamento (volta a ficar em aberto)" }));
    chooseInMenu(QStringLiteral("Desfazer o pagamento (volta a ficar em aberto)"));
    ASSERT_TRUE(waitUntil([&] { return notices().contains(QStringLiteral("Marcado como pendente.")); }));

    ASSERT_TRUE(waitUntil([&] { return ready(screen) && entryOf(screen, "fe47").value(u"status") == "pending"; }));
    settleLayouts();
    // Called for its effect of opening the menu; the texts are not needed here.
    rowMenu(table, "fe48");
    // The answer is queued before the choice, because the choice is what brings up the
    // confirmation that takes it.
    answers().answerNext(confirmDialogKey, QVariant(true));
    chooseInMenu(QStringLiteral("Cancelar lançamento"));
    ASSERT_TRUE(waitUntil([&] { return notices().contains(QStringLiteral("Lançamento cancelado.")); }));
    EXPECT_EQ(lastBody("PUT", "/v1/financial/entries/fe48"), QJsonObject({ { "status", "cancelled" } }));

    // A plan instalment is changed in its plan: deleting it is refused and nothing is sent.
    FinancialScreen* income = openPage(QStringLiteral("income"));
    answers().answerNext(confirmDialogKey, QVariant(true));
    income->entryActions()->confirmDelete(entryOf(income, "fe70"));
    EXPECT_TRUE(service().requestsTo("DELETE", "/v1/financial/entries/fe70").empty());
    EXPECT_TRUE(income->entryActions()->menuItems(entryOf(income, "fe2")).isEmpty())
        << "without the reversal dialog a recorded receipt offers nothing";
}

// A delete, a cancel or a status change pressed again while the first travels asks and sends nothing more; a
// delete or a cancel whose answer was lost is told as unconfirmed, and the page reads what the service holds.
TEST_F(FinancialEntryScreenTest, AnEntrysWriteGoesOnceHoweverFastItIsPressedAndALostOneIsReadAgain)
{
    FinancialScreen* screen = openPage(QStringLiteral("expense"));
    FinancialEntryActions* actions = screen->entryActions();
    // A copy taken before the presses, so a later reload of the page does not change what the
    // repeated presses act on.
    const QJsonObject payable = entryOf(screen, "fe48");
    ASSERT_FALSE(payable.isEmpty());
    pressDeleteInAHurry({ service(), answers(), [this] { return notices(); },
        [actions, payable] {
            // Calls the deletion directly instead of through the row's menu; the true tells the
            // helper that the press took place.
            actions->confirmDelete(payable);
            return true;
        },
        QStringLiteral("/v1/financial/entries/fe48") });
    closeDialogsAndWait(&window());

    // Both status changes and the cancel below work from this one copy, as presses do that come
    // before the page has seen a change.
    const QJsonObject open = entryOf(screen, "fe47");
    // An answer that never comes keeps the first write under way, so the presses that follow are
    // sure to meet it.
    service().replace("PUT", "/v1/financial/entries/fe47", FakeAnswer::hanging());
    actions->runMenuAction(open, QStringLiteral("toggle_status"));
    // The second press must wait until the first request has reached the service; otherwise the
    // count below could not tell a held back press from a slow one.
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("PUT", "/v1/financial/entries/fe47").size() == 1; }));
    actions->runMenuAction(open, QStringLiteral("toggle_status"));
    // A queued yes works as a probe: if the cancel asked for confirmation, it would take this
    // answer, and then nothing would be pending any more.
    answers().answerNext(confirmDialogKey, true);
    actions->runMenuAction(open, QStringLiteral("cancel_entry"));
    EXPECT_TRUE(answers().hasPending(confirmDialogKey)) << "a cancel while its status travels asks nothing";
    // Removes the answer nobody took, so that it cannot answer one of the confirmations later in
    // this test.
    answers().take(confirmDialogKey);
    settleLayouts();
    // One request in total covers both the repeated status change and the cancel, since both would
    // go to this same path with PUT.
    EXPECT_EQ(service().requestsTo("PUT", "/v1/financial/entries/fe47").size(), 1u);

    // Another entry is needed, because the write on fe47 is still hanging and would hold back
    // further ones.
    const QJsonObject other = entryOf(screen, "fe49");
    ASSERT_FALSE(other.isEmpty());
    // The cancel goes out as PUT and the deletion as DELETE, so both need the fault. The service
    // does its work and then loses the answer, which is why the result cannot be told as a
    // failure.
    for (const char* method : { "PUT", "DELETE" })
        service().injectFault(method, "/v1/financial/entries/{id}", { FakeFault::Kind::dropAfterWork });
    // The empty text stands for the deletion, which has a method of its own. It comes second,
    // because a deleted entry could no longer be cancelled.
    for (const QString& value : { QStringLiteral("cancel_entry"), QString() }) {
        const auto loads = service().requestsTo("GET", "/v1/financial/entries").size();
        // The notices pile up over the test, and the first round already leaves this one behind.
        // Comparing counts makes each round wait for a notice of its own.
        const qsizetype told = notices().count(ErrorTexts::unconfirmedSave);
        const qsizetype failures = notices().filter(QStringLiteral("Erro ao")).size();
        answers().answerNext(confirmDialogKey, true);
        if (value.isEmpty())
            actions->confirmDelete(other);
        else
            actions->runMenuAction(other, value);
        ASSERT_TRUE(waitUntil([&] { return notices().count(ErrorTexts::unconfirmedSave) > told; }))
            << notices().join(" | ").toStdString();
        EXPECT_EQ(notices().filter(QStringLiteral("Erro ao")).size(), failures) << "not told as a failure";
        EXPECT_TRUE(waitUntil([&] { return service().requestsTo("GET", "/v1/financial/entries").size() > loads; }))
            << "the page reads again what the lost write may have changed";
    }
}

// An open payable's boleto is paid from the payment account's balance: the payment names the entry, and the
// page shows it settled once the dialog says the payment went.
TEST_F(FinancialEntryScreenTest, AnOpenPayablesBoletoIsPaidFromTheBalance)
{
    FinancialScreen* screen = openPage(QStringLiteral("expense"));
    FinancialScheduleTable* table = screen->schedule();
    ASSERT_TRUE(rowMenu(table, "fe47").contains(QStringLiteral("Pagar boleto com o saldo")));
    chooseInMenu(QStringLiteral("Pagar boleto com o saldo"));
    // Filled in by the wait below, which ends when the dialog is visible; until then the menu
    // choice has had no result to look at.
    PayBillDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<PayBillDialog>()) != nullptr; }));
    EXPECT_TRUE(shows(dialog, readText(entryOf(screen, "fe47"), u"description")));
    type(dialog->lineField(), QStringLiteral("83640000001 2 45670138000 9 12345678901 4 23456789012 5"));
    // Return hands in the typed line. The slip arrives later, so the test waits for both the slip
    // and the enabled button before it presses the button.
    QTest::keyClick(dialog->lineField(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([dialog] { return dialog->slip().has_value() && dialog->payButton()->isEnabled(); }));
    // Taken just before paying, so the wait after the payment needs a newer read of the entries
    // than those made so far.
    const auto loads = service().requestsTo("GET", "/v1/financial/entries").size();
    // Paying asks for a code in a dialog of its own. The answer has to be waiting before the
    // button is clicked, because the click is what brings that dialog up.
    answers().answerNext(outflowCodeDialogKey, QVariant(QStringLiteral("123456")));
    dialog->payButton()->click();
    ASSERT_TRUE(waitUntil([] { return visibleDialog<PayBillDialog>() == nullptr; }));
    EXPECT_EQ(lastBody("POST", "/v1/financial/bill-payments").value(u"financial_entry_id"), QJsonValue("fe47"));
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("GET", "/v1/financial/entries").size() > loads; }));
    // A read having been sent is not enough: its answer must also have reached the page's state
    // before the row's menu can show the change.
    ASSERT_TRUE(waitUntil([&] { return ready(screen) && entryOf(screen, "fe47").value(u"status") == "paid"; }));
    settleLayouts();
    EXPECT_FALSE(rowMenu(table, "fe47").contains(QStringLiteral("Pagar boleto com o saldo"))) << "a paid payable";
    // The last rowMenu call left its popup open, and it is closed here so that the test does not
    // leave it behind.
    closeTopLevelsBut(&window());
}

// "Pagar boleto" in the payables' header pays a boleto the schedule does not hold: the payment names no entry,
// and the page reads its entries again once it went.
TEST_F(FinancialEntryScreenTest, TheHeadersPayBillPaysABoletoWithoutAnEntry)
{
    FinancialScreen* screen = openPage(QStringLiteral("expense"));
    auto* payBill = screen->expenseSchedule()->findChild<QAbstractButton*>(QStringLiteral("financialPayBill"));
    ASSERT_TRUE(payBill && payBill->isVisible());
    // The page opened on payables may have no receivables section at all, hence the test of the
    // pointer before searching in it.
    EXPECT_FALSE(screen->incomeSchedule()
        && screen->incomeSchedule()->findChild<QAbstractButton*>(QStringLiteral("financialPayBill")))
        << "the receivables pay no bill";
    // Each status pill carries its count of the period's payables.
    const auto* all = screen->expenseSchedule()->findChild<AppTabChip*>(QStringLiteral("schedulePill_todos"));
    ASSERT_TRUE(all);
    // Compared with the section's whole universe of entries, since this pill stands for all of
    // them and not for one status.
    EXPECT_EQ(all->count(), int(screen->expenseSchedule()->universe().size()));
    EXPECT_TRUE(all->isSelected());
    payBill->click();
    PayBillDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<PayBillDialog>()) != nullptr; }));
    EXPECT_FALSE(dialog->findChild<QLabel*>(QStringLiteral("payBillEntry"))) << "no entry, no description";
    type(dialog->lineField(), QStringLiteral("83640000001 2 45670138000 9 12345678901 4 23456789012 5"));
    QTest::keyClick(dialog->lineField(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([dialog] { return dialog->slip().has_value() && dialog->payButton()->isEnabled(); }));
    const auto loads = service().requestsTo("GET", "/v1/financial/entries").size();
    answers().answerNext(outflowCodeDialogKey, QVariant(QStringLiteral("123456")));
    dialog->payButton()->click();
    ASSERT_TRUE(waitUntil([] { return visibleDialog<PayBillDialog>() == nullptr; }));
    // The body is the same kind as for an entry's boleto, but the key is left out altogether
    // instead of being sent empty.
    EXPECT_FALSE(lastBody("POST", "/v1/financial/bill-payments").contains(u"financial_entry_id"));
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("GET", "/v1/financial/entries").size() > loads; }));
    closeTopLevelsBut(&window());
}

// The payables' header, pills and buttons on the page a side panel leaves: the pills and the header's buttons
// wrap instead of running off the page.
TEST_F(FinancialEntryScreenTest, ThePayablesHeaderFitsBesideASidePanel)
{
    for (const SidePanelWidth& width : sidePanelWidths) {
        SCOPED_TRACE(width.besidePage);
        // The window's height goes with its width: 700 for the 1024 wide one and 768 for the
        // others.
        resizeWindow(width.window, width.window == 1024 ? 700 : 768);
        FinancialPageRoute route;
        route.type = QStringLiteral("expense");
        auto* screen = showBeside(new FinancialScreen(route), width.besidePage);
        // With its count beside them the actions are widest.
        ASSERT_TRUE(waitUntil([screen] {
            return ready(screen) && screen->expenseSchedule()
                && screen->expenseSchedule()->findChild<CountBadge*>() != nullptr;
        }));
        settleLayouts();
        FinancialScheduleSection* section = screen->expenseSchedule();
        auto* payBill = section->findChild<QAbstractButton*>(QStringLiteral("financialPayBill"));
        auto* payTicked = section->findChild<QAbstractButton*>(QStringLiteral("financialPayTicked"));
        // The casts give the list one element type, which a braced list in a range loop needs; a
        // QAbstractButton pointer and a QWidget pointer would not agree.
        for (QWidget* part : { static_cast<QWidget*>(payBill), static_cast<QWidget*>(payTicked),
                 section->findChild<QWidget*>(QStringLiteral("schedulePill_pagos")) }) {
            ASSERT_TRUE(part && part->isVisible());
            // Once the wrapped rows have their heights (a busy machine lays them out a turn later).
            EXPECT_TRUE(waitUntil([screen, part] {
                // The part's corner is mapped into the page's coordinates and its whole rectangle
                // has to lie inside. Checking the corner alone would miss a button that starts on
                // the page and runs off its right edge.
                return screen->rect().contains(QRect(part->mapTo(screen, QPoint()), part->size()));
            })) << part->objectName().toStdString();
        }
        settleLayouts();
        // The difference of the two widths is the space the side panel takes, so each width gets a
        // picture of its own.
        grabToPng(screen, QStringLiteral("financial_payables_beside_panel_%1").arg(width.window - width.besidePage));
    }
}

// The machines' receivables are a sub-tab of the receivables, asked for only once it is opened.
TEST_F(FinancialEntryScreenTest, TheCardReceivablesTabLoadsWhenOpened)
{
    FinancialScreen* screen = openPage(QStringLiteral("income"));
    // The page is already loaded here, so the empty list shows that loading it does not ask for
    // the card receivables.
    EXPECT_TRUE(service().requestsTo("GET", "/v1/financial/card-receivables").empty());
    auto* receitas = screen->findChild<FinancialTabPanel*>(QStringLiteral("receitasTabs"));
    ASSERT_NE(receitas, nullptr);
    ASSERT_TRUE(receitas->setCurrentKey(QStringLiteral("maquininhas")));
    // The request and the section are waited for separately, since asking the service does not yet
    // mean that the section is on the page.
    ASSERT_TRUE(waitUntil([&] { return !service().requestsTo("GET", "/v1/financial/card-receivables").empty(); }));
    ASSERT_TRUE(waitUntil([screen] { return screen->findChild<CardReceivablesSection*>() != nullptr; }));
    grabToPng(screen, "financial_card_receivables_tab");
}

// A recorded receipt is undone only through its own dialog, and only where the user may: the page reloads
// once the dialog says it was undone or may have been.
TEST_F(FinancialEntryScreenTest, ARecordedReceiptIsUndoneThroughItsDialogWhereTheUserMay)
{
    // The hook reads this by reference, so changing it later changes what the same page offers. No
    // new page and no reload is needed between the two checks.
    bool allowed = false;
    QList<QString> reversed;
    FinancialPaymentHooks hooks;
    // The entry is taken by value, so the coroutine keeps its own copy. The task never suspends,
    // so the captured list is used while the call is still running.
    hooks.reverseReceipt = [&reversed](QWidget*, QJsonObject entry) -> QCoro::Task<bool> {
        reversed.append(entry.value(u"id").toString());
        co_return true;
    };
    hooks.mayReverseReceipt = [&allowed](const QJsonObject&) { return allowed; };
    FinancialPageRoute route;
    route.type = QStringLiteral("income");
    auto* screen = show(new FinancialScreen(route, hooks));
    ASSERT_TRUE(waitUntil([screen] { return ready(screen); }));
    settleLayouts();
    EXPECT_TRUE(screen->entryActions()->menuItems(entryOf(screen, "fe2")).isEmpty()) << "not allowed";

    allowed = true;
    // Counted before the hook runs: the true it answers is what makes the page read its entries
    // again.
    const auto loads = service().requestsTo("GET", "/v1/financial/entries").size();
    const QList<ScheduleMenuItem> items = screen->entryActions()->menuItems(entryOf(screen, "fe2"));
    // Asserted before front() is used, and it also shows that undoing is the single choice of a
    // recorded receipt on this page.
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items.front().text, QStringLiteral("Desfazer o recebimento (volta a ficar em aberto)"));
    // The value comes from the offered item itself, so what is run is exactly what the menu would
    // run.
    screen->entryActions()->runMenuAction(entryOf(screen, "fe2"), items.front().value);
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("GET", "/v1/financial/entries").size() > loads; }));
    EXPECT_EQ(reversed, QList<QString>({ "fe2" }));
    // The dialog says it was undone on a confirmed answer; a true may be a lost answer, which the page only reads.
    EXPECT_FALSE(notices().contains(QStringLiteral("Recebimento desfeito. O lançamento voltou a ficar em aberto.")));

    // A paid payable is undone too: its payment is no patient receipt, so it goes back to open at once.
    QJsonObject paidExpense = entryOf(screen, "fe2");
    paidExpense.insert("category", QJsonObject { { "type", "expense" } });
    const QList<ScheduleMenuItem> expenseItems = screen->entryActions()->menuItems(paidExpense);
    ASSERT_EQ(expenseItems.size(), 1);
    EXPECT_EQ(expenseItems.front().text, QStringLiteral("Desfazer o pagamento (volta a ficar em aberto)"));
    EXPECT_EQ(expenseItems.front().value, QStringLiteral("toggle_status"));
}

// A settled receivable issues its service invoice through the application's hook; an open one does not offer it.
TEST_F(FinancialEntryScreenTest, ASettledReceivableOffersItsServiceInvoice)
{
    // Keeps the entries handed to the hook, so the test can see that it was called and for which
    // receivable.
    QList<QJsonObject> issued;
    FinancialPaymentHooks hooks;
    hooks.emitNfse = [&issued](QWidget*, QJsonObject entry) -> QCoro::Task<bool> {
        issued.append(entry);
        co_return true;
    };
    FinancialPageRoute route;
    route.type = QStringLiteral("income");
    auto* screen = show(new FinancialScreen(route, hooks));
    ASSERT_TRUE(waitUntil([screen] { return ready(screen); }));
    const QJsonObject paid = entryOf(screen, "fe2");
    const QList<ScheduleMenuItem> items = screen->entryActions()->menuItems(paid);
    // The last item is read next, which needs a list that is not empty.
    ASSERT_FALSE(items.isEmpty());
    EXPECT_EQ(items.back().text, QStringLiteral("Emitir NFS-e"));
    QJsonObject open = paid;
    // Status and paid amount are both reset, so that neither of them still speaks of money
    // received.
    open.insert(QStringLiteral("status"), QStringLiteral("pending"));
    open.insert(QStringLiteral("paid_amount_cents"), 0);
    for (const ScheduleMenuItem& item : screen->entryActions()->menuItems(open))
        EXPECT_NE(item.value, QStringLiteral("emit_nfse"));
    // Run with the value of the offered item; the hook is reached through the menu action and not
    // called by the test.
    screen->entryActions()->runMenuAction(paid, items.back().value);
    ASSERT_TRUE(waitUntil([&] { return !issued.isEmpty(); }));
    EXPECT_EQ(issued.front().value(u"id").toString(), u"fe2");
}

// The body carries just the total and the count, and the service makes the split. Its parts must
// match the form's preview: 10000 cents in 3 become 3333, 3333 and 3334, due on 31/01, 28/02 and
// 31/03.
TEST_F(FinancialEntryScreenTest, TheDemoServiceSplitsACountOfInstalmentsItself)
{
    NewEntryValues values = incomeValues();
    values.installments = true;
    values.installmentCountText = QStringLiteral("3");
    const QJsonObject reply = waitForTask(api().financial().createFinancialEntry(newEntryBody(values)));
    ASSERT_TRUE(reply.value(u"entry").isObject());
    QList<QPair<QString, qint64>> parts;
    // The parts are found by their description. It was typed with spaces around it, but is
    // compared without them because newEntryBody trims it.
    for (const QJsonObject& entry : waitForTask(api().financial().getFinancialEntries())) {
        if (entry.value(u"description") == "Consulta")
            parts.append({ entry.value(u"due_date").toString().left(10), entry.value(u"amount_cents").toInteger() });
    }
    // The order of the service's list is not part of the check. Pairs compare by their first
    // member, and days written year first sort by date, so the parts end up in due order.
    std::sort(parts.begin(), parts.end());
    EXPECT_EQ(parts,
        (QList<QPair<QString, qint64>> { { "2027-01-31", 3333 }, { "2027-02-28", 3333 }, { "2027-03-31", 3334 } }));
}

// "Vincular ao plano" on a receivable whose appointment the plan covers: asked first, then sent once.
TEST_F(FinancialEntryScreenTest, AReceivableIsLinkedToThePlanThatCoversItsAppointment)
{
    FinancialScreen* screen = openPage(QStringLiteral("income"));
    // The pendencies read once, before the link.
    screen->goToTab(QStringLiteral("receitas"), QStringLiteral("pendencias"));
    // Counts just the reads of undated receivables, because other requests to the same path would
    // blur how often the pendencies were read.
    const auto undated = [this] {
        int count = 0;
        for (const RecordedRequest& request : service().requestsTo("GET", "/v1/financial/receivables"))
            count += request.queryValue("scope") == u"undated" ? 1 : 0;
        return count;
    };
    // One read and no loading text: the first reading has to be over, so that the second one
    // counted at the end can come just from the link.
    ASSERT_TRUE(
        waitUntil([&] { return undated() == 1 && !screen->pending()->statusText().startsWith(u"Carregando"); }));
    screen->goToTab(QStringLiteral("receitas"), QStringLiteral("cronograma"));
    settleLayouts();
    // The receivables' own schedule: the page's schedule() is the payables' one.
    FinancialScheduleTable* table = nullptr;
    // The page holds more than one schedule table. Being visible is what tells the receivables'
    // table apart once its tab is shown.
    for (FinancialScheduleTable* shown : screen->findChildren<FinancialScheduleTable*>()) {
        if (shown->isVisible())
            table = shown;
    }
    ASSERT_NE(table, nullptr);
    // The first round answers no. The wait until the answer has been taken proves that the
    // question was asked, so sending nothing is the result of the no.
    answers().answerNext(confirmDialogKey, false);
    clickPart(table, QStringLiteral("fe67"), ScheduleHit::linkPlan);
    ASSERT_TRUE(waitUntil([&] { return !answers().hasPending(confirmDialogKey); }));
    EXPECT_TRUE(service().requestsTo("POST", "/v1/treatment-plans/1/link-appointments").empty()) << "given up";

    answers().answerNext(confirmDialogKey, true);
    clickPart(table, QStringLiteral("fe67"), ScheduleHit::linkPlan);
    ASSERT_TRUE(waitUntil(
        [&] { return notices().contains(QStringLiteral("Vinculado ao plano \"Reabilitação e clareamento\".")); }));
    // Covers both rounds: one request in total means that the refused round sent nothing, even
    // late, and the accepted one sent it once.
    const auto posts = service().requestsTo("POST", "/v1/treatment-plans/1/link-appointments");
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts.front().json().toObject().value(u"appointment_ids"), QJsonValue(QJsonArray { "5" }));
    // Once the reload no longer names a plan for the entry, the row loses its link, and the
    // rectangle asked for next is empty.
    ASSERT_TRUE(
        waitUntil([&] { return ready(screen) && !entryOf(screen, "fe67").value(u"linkable_plan").isObject(); }));
    EXPECT_TRUE(table->partRect(QStringLiteral("fe67"), ScheduleHit::linkPlan).isEmpty());
    EXPECT_TRUE(waitUntil([&] { return undated() == 2; })) << "the pendencies are read again after the link";
}

namespace {

// Opens the category select's searchable menu and answers its manage entry.
AppManageEntry* openManageEntry(AppSelectField* field)
{
    // The menu is a separate window that appears after the call, so it has to be waited for. The
    // answer is null when it does not come or has no manage entry, and the callers assert it.
    field->open();
    AppSelectSearchMenu* menu = nullptr;
    if (!waitUntil([&menu] { return (menu = visibleDialog<AppSelectSearchMenu>()) != nullptr; }))
        return nullptr;
    return menu->findChild<AppManageEntry*>();
}

// The labels as offered at this moment; called again after the manager closes, it shows whether
// the select took in the new category.
QStringList optionLabels(const AppSelectField* field)
{
    QStringList labels;
    for (const AppSelectOption& option : field->options())
        labels.append(option.label);
    return labels;
}

} // namespace

// A category created from inside the income editor or the expense form is offered there once the manager
// closes, what was typed meanwhile stays, and the save sends the new category.
TEST_F(FinancialEntryScreenTest, ACategoryAddedFromTheFormIsOfferedThereAndSaved)
{
    // One round per form: the page and row that open it, the object names of its two fields, and
    // the category to add. The page type is also the type the new category must be stored with.
    struct Case
    {
        const char* name;
        QString pageType;
        QString rowId;
        QString categoryField;
        QString descriptionField;
        QString typeLabel;
        QString newCategory;
    };
    const Case cases[] {
        { "receivable", "income", "fe24", "entryCategory", "entryDescription", "Receita", "Estética" },
        { "payable", "expense", "fe47", "expenseCategory", "expenseName", "Despesa", "Manutenção" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FinancialScreen* screen = openPage(c.pageType);
        FinancialScheduleTable* table
            = (c.pageType == u"income" ? screen->incomeSchedule() : screen->expenseSchedule())->table();
        ASSERT_TRUE(clickRowBody(table, c.rowId));
        QDialog* form = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            // Two unrelated dialog classes can be the form, so one side is cast to give the
            // conditional a common type. The rest of the test then needs just QDialog.
            form = c.pageType == u"income" ? static_cast<QDialog*>(visibleDialog<FinancialEntryDialog>())
                                           : visibleDialog<ExpenseFormDialog>();
            return form != nullptr;
        }));
        retype(findNamed<QLineEdit>(form, c.descriptionField), QStringLiteral("Retorno com ajuste"));
        auto* category = findNamed<AppSelectField>(form, c.categoryField);
        // Checked first, so that finding the name later can come just from the category added in
        // this round.
        EXPECT_FALSE(optionLabels(category).contains(c.newCategory));

        AppManageEntry* entry = openManageEntry(category);
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->text(), u"Gerenciar categorias");
        entry->click();
        FinancialCategoriesManager* manager = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            // The manager is looked for inside the active modal window. Its names must have loaded
            // as well, because an open but empty list would not show that it is ready to be used.
            manager = QApplication::activeModalWidget()
                ? QApplication::activeModalWidget()->findChild<FinancialCategoriesManager*>()
                : nullptr;
            return manager && !manager->shownNames().isEmpty();
        }));
        type(findNamed<QLineEdit>(manager, "financialCategoriesNewName"), c.newCategory);
        ASSERT_TRUE(chooseOption(manager->findChild<AppSelectField*>(), c.typeLabel));
        ASSERT_TRUE(click(manager, QStringLiteral("Adicionar")));
        ASSERT_TRUE(waitUntil([&] { return manager->shownNames().contains(c.newCategory); }));
        // Left by its "Fechar" button once, by Escape the other time.
        if (c.pageType == u"income")
            ASSERT_TRUE(click(manager, QStringLiteral("Fechar")));
        else
            QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Escape);

        ASSERT_TRUE(waitUntil([&] { return optionLabels(category).contains(c.newCategory); }));
        // The text typed before the manager was opened must still be there: taking in the new
        // category may not reset the form.
        EXPECT_EQ(findNamed<QLineEdit>(form, c.descriptionField)->text(), QStringLiteral("Retorno com ajuste"));
        EXPECT_EQ(category->value(), QVariant(c.pageType == u"income" ? "fc1" : "fc6"))
            << "the category chosen before stays chosen";
        ASSERT_TRUE(chooseOption(category, c.newCategory));
        // The form deletes itself once closed: it is watched through a guarded pointer.
        const QPointer<QDialog> open(form);
        ASSERT_TRUE(click(form, QStringLiteral("Salvar")));
        ASSERT_TRUE(waitUntil([&] { return !open || !open->isVisible(); }));

        const auto created = service().requestsTo("POST", "/v1/financial/categories");
        // The service keeps the requests of both rounds, so the last one is the one that belongs
        // to this round.
        ASSERT_FALSE(created.empty());
        EXPECT_EQ(created.back().json().toObject().value(u"type"), QJsonValue(c.pageType));
        const JsonList categories = waitForTask(api().financialRegisters().getFinancialCategories());
        // The service gives the new category its id, so the id is looked up by name in the stored
        // list. If the name is missing or has no usable id, this stays empty and the assertion
        // stops the test.
        QString createdId;
        for (const QJsonObject& stored : categories) {
            if (stored.value(u"name").toString() == c.newCategory)
                createdId = jsonIdAsString(stored.value(u"id")).value_or(QString());
        }
        ASSERT_FALSE(createdId.isEmpty());
        const QJsonObject body = lastBody("PUT", QStringLiteral("/v1/financial/entries/") + c.rowId);
        EXPECT_EQ(body.value(u"category_id"), QJsonValue(createdId));
        EXPECT_EQ(body.value(u"description"), QJsonValue("Retorno com ajuste"));
        // The save makes the page load again; the next round opens another page only after this
        // one has settled.
        ASSERT_TRUE(waitUntil([&] { return ready(screen); }));
    }
}

// Managing categories is for those who may write the clinic's money.
TEST_F(FinancialEntryScreenTest, WithoutTheWriteRightTheManageEntryIsOff)
{
    // The user is changed before the page is opened, so the page is built with the read right
    // alone.
    changeUser({ { "role", "member" }, { "permissions", QJsonArray { "financial.read" } } });
    FinancialScreen* screen = openPage(QStringLiteral("income"));
    FinancialScheduleTable* table = screen->incomeSchedule()->table();
    ASSERT_TRUE(clickRowBody(table, QStringLiteral("fe24")));
    FinancialEntryDialog* dialog = openedDialog();
    ASSERT_TRUE(dialog);
    AppManageEntry* entry = openManageEntry(findNamed<AppSelectField>(dialog, "entryCategory"));
    ASSERT_TRUE(entry);
    // The entry stays in the menu but is switched off, and its text gives the reason. The row
    // itself still opens its dialog for a user who may only read.
    EXPECT_FALSE(entry->isEnabled());
    EXPECT_EQ(entry->text(), u"Sem permissão para gerenciar");
}
