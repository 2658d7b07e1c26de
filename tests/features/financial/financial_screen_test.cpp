// The financial page with the demo clinic behind it, as far as the expenses go: the payables schedule, a
// new expense paid at once, the ticked expenses paid together, and what the notices lead to.

#include "core/api/financial/financial_api.h"
#include "core/routing/app_router.h"
#include "core/theme/app_theme.h"
#include "core/theme/state/theme_mode_notifier.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/dialogs/app_choice_dialog.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/navigation/app_tab_bar.h"
#include "core/widgets/select/app_select_field.h"
#include "features/financial/expense_dialogs.h"
#include "features/financial/financial_notices.h"
#include "features/financial/financial_schedule_table.h"
#include "features/financial/screens/financial_screen.h"
#include "features/financial/widgets/bulk_pay_expenses_dialog.h"
#include "features/financial/widgets/financial_notices_bell.h"
#include "features/financial/widgets/financial_schedule_section.h"
#include "features/financial/widgets/financial_tab_panel.h"
#include "features/financial/widgets/pay_expense_dialog.h"
#include "features/financial/widgets/schedule_painting.h"
#include "features/financial/widgets/schedule_table_model.h"

#include "fake_service.h"
#include "restyle_counter.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QJsonArray>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>

using namespace oravela;
using namespace oravela::tests;

namespace {

// These tests drive the financial page through its own widgets and check the result in the page's
// state, its schedule table or the dialogs it opens. Each test starts from a fixed clock and a
// signed-in session, shows a page, waits for its load to reach ready, then clicks, types or queues
// a dialog answer. Whatever the page does later in the event loop is awaited with waitUntil before
// it is checked. The last two tests look at how the page is built: which widgets are styled twice,
// and when the tabs are made.
class FinancialScreenTest : public ScreenTest
{
protected:
    // The clock is fixed before the session and before any page exists, so whatever they date is
    // dated from the same instant on every run.
    void SetUp() override
    {
        ScreenTest::SetUp();
        ClinicClock& clinic = readProvider(clinicClockProvider);
        clinic.setOffsetMinutes(-180);
        // 14:30 UTC less the 180 minutes set above is 11:30 on the clinic's clock, still on 16
        // December. The source returns the same instant at each call, so time stands still during
        // a test.
        clinic.setInstantSource([] { return QDateTime(QDate(2026, 12, 16), QTime(14, 30), Qt::UTC); });
        resizeWindow(1366, 768);
        session();
    }

    // Returns once the first load is ready and the layouts have settled, so callers can read rows
    // and part positions straight away. The wait is an EXPECT because an ASSERT cannot be used in
    // a function that returns a value: after a failed load the test still goes on.
    FinancialScreen* openPage()
    {
        // As the expense links open it: the payables schedule over the whole period.
        FinancialPageRoute route;
        route.type = QStringLiteral("expense");
        auto* screen = show(new FinancialScreen(route));
        EXPECT_TRUE(waitUntil([screen] { return screen->state().status() == LoadStatus::ready; }));
        settleLayouts();
        return screen;
    }

    // Ids in the order the table shows them, so comparing two lists checks the order as well as
    // the content.
    static QStringList shownIds(const FinancialScreen* screen)
    {
        QStringList ids;
        for (const QJsonObject& row : screen->schedule()->visibleRows())
            ids.append(row.value(u"id").toString());
        return ids;
    }

    // The part's rectangle is in the coordinates of the rows' viewport, which is why the click
    // goes to the viewport and not to the table around it. An empty rectangle means the row does
    // not offer that part. The ASSERT then leaves this helper only; the calling test carries on.
    static void clickPart(FinancialScreen* screen, const QString& id, ScheduleHit hit)
    {
        const QRect part = screen->schedule()->partRect(id, hit);
        ASSERT_FALSE(part.isEmpty()) << id.toStdString();
        QTest::mouseClick(screen->schedule()->rowsViewport(), Qt::LeftButton, {}, part.center());
    }
};

} // namespace

TEST_F(FinancialScreenTest, ThePayablesScheduleListsOnlyExpensesAndPaysTheTickedOnesTogether)
{
    FinancialScreen* screen = openPage();
    // One id of each kind settles the filter: fe47 is an expense and has to be there, fe1 is a
    // receivable and must not be.
    const QStringList ids = shownIds(screen);
    EXPECT_TRUE(ids.contains("fe47"));
    EXPECT_FALSE(ids.contains("fe1")) << "receivables are not payables";
    EXPECT_TRUE(screen->schedule()->partRect("fe59", ScheduleHit::primary).isEmpty())
        << "no receipt summary here, so a paid row offers none";
    // The same row does offer its attach part, which proves that the empty rectangle just above
    // comes from the missing button and not from a missing row.
    EXPECT_FALSE(screen->schedule()->partRect("fe59", ScheduleHit::attach).isEmpty());
    grabToPng(&window(), "financial_page");
    const auto* wide = screen->schedule()->findChild<QWidget*>(QStringLiteral("scheduleWide"));
    EXPECT_LE(wide->width(), screen->schedule()->offeredWidth()) << "the page's gutter is not drawn over";

    auto* payTicked = screen->findChild<QPushButton*>(QStringLiteral("financialPayTicked"));
    // With nothing ticked there is nothing to pay, so the button starts disabled. The same
    // property is used further down to tell that the batch has gone through.
    EXPECT_FALSE(payTicked->isEnabled());
    clickPart(screen, "fe52", ScheduleHit::checkbox);
    clickPart(screen, "fe53", ScheduleHit::checkbox);
    ASSERT_TRUE(waitUntil([&] { return payTicked->isEnabled(); }));
    EXPECT_EQ(payTicked->text(), QStringLiteral("Pagar selecionadas (2)"));

    QTest::mouseClick(payTicked, Qt::LeftButton);
    BulkPayExpensesDialog* dialog = nullptr;
    // The assignment inside the condition keeps the dialog found by the last poll, so the pointer
    // is set once the wait succeeds.
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<BulkPayExpensesDialog>()) != nullptr; }));
    EXPECT_EQ(dialog->rows().size(), 2);
    ASSERT_TRUE(click(dialog, QStringLiteral("Registrar 2 pagamentos")));
    // The button goes back to disabled when no tick is left. Waiting for that first matters, as
    // the page was already ready before the payment and the next wait alone could pass on the old
    // entries.
    ASSERT_TRUE(waitUntil([&] { return !payTicked->isEnabled(); }));
    ASSERT_TRUE(waitUntil([&] { return screen->state().status() == LoadStatus::ready; }));
    for (const QJsonObject& entry : screen->state().value()->entries) {
        if (entry.value(u"id").toString() == u"fe52" || entry.value(u"id").toString() == u"fe53") {
            EXPECT_EQ(entry.value(u"status"), QJsonValue("paid"));
        }
    }

    // The same page is grabbed again in a narrower window, then in the dark theme. The theme
    // changes last, so both narrow pictures share one layout.
    resizeWindow(1024, 700);
    settleLayouts();
    grabToPng(&window(), "financial_page_1024");
    readProvider(themeModeProvider).set(ThemeMode::dark);
    grabToPng(&window(), "financial_page_1024_dark");
}

TEST_F(FinancialScreenTest, ATickRedrawsTheSameRowsTickedAndTheNextBatchRedrawsThemAll)
{
    FinancialScreen* screen = openPage();
    const QStringList before = shownIds(screen);
    // The model is fetched once and used until the end of the test, so the batch read after the
    // payment has to arrive in this same model. The cast gives null if the view holds a model of
    // another type, hence the ASSERT before its first use.
    const auto* model = qobject_cast<const ScheduleTableModel*>(screen->schedule()->tableView()->model());
    ASSERT_TRUE(model);
    // True only when the row exists and is selected; an id that is not listed counts as not
    // ticked.
    const auto ticked = [model](const QString& id) {
        const std::optional<int> row = model->rowOfId(id);
        return row && model->isSelected(*row);
    };
    clickPart(screen, "fe52", ScheduleHit::checkbox);
    ASSERT_TRUE(waitUntil([&] { return ticked("fe52"); }));
    EXPECT_EQ(shownIds(screen), before) << "a tick keeps the rows and their order";
    EXPECT_FALSE(ticked("fe53"));

    // Paid, the batch comes again: its rows are drawn from it, not kept from the one before.
    auto* payTicked = screen->findChild<QPushButton*>(QStringLiteral("financialPayTicked"));
    QTest::mouseClick(payTicked, Qt::LeftButton);
    BulkPayExpensesDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<BulkPayExpensesDialog>()) != nullptr; }));
    ASSERT_TRUE(click(dialog, QStringLiteral("Registrar 1 pagamento")));
    // Waits on the model's own row instead of the page's state, since the point is that the table
    // redraws from the new batch. rowOfId is asked again at each poll because the row may be
    // absent or elsewhere after a reload.
    ASSERT_TRUE(waitUntil([&] {
        const std::optional<int> row = model->rowOfId(QStringLiteral("fe52"));
        return row && model->row(*row).entry.value(u"status") == QJsonValue("paid");
    }));
    // The tick does not outlive the payment, although the row with the same id is still listed.
    EXPECT_FALSE(ticked("fe52"));
}

TEST_F(FinancialScreenTest, ANewExpenseSavedToPayNowOpensItsPayment)
{
    FinancialScreen* screen = openPage();
    // "Despesa", then "Preencher à mão".
    answers().answerNext(AppChoiceDialog::dialogKey, QVariant(QStringLiteral("expense")));
    // Both choices are asked under the same dialog key, so the order of queueing decides which
    // question gets which answer. They have to be queued before "Novo" is clicked, as that click
    // sets off the questions.
    answers().answerNext(AppChoiceDialog::dialogKey, QVariant(QStringLiteral("manual")));
    ASSERT_TRUE(click(screen, QStringLiteral("Novo")));
    QWidget* form = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (form = QApplication::activeModalWidget()) != nullptr; }));
    type(form->findChild<QLineEdit*>(QStringLiteral("expenseName")), QStringLiteral("Gás"));
    // The amount is typed as bare digits that count as cents: "9900" becomes the 9900 open cents
    // expected of the payment dialog below.
    type(form->findChild<QLineEdit*>(QStringLiteral("expenseAmount")), QStringLiteral("9900"));
    ASSERT_TRUE(click(form, QStringLiteral("Salvar e pagar")));
    PayExpenseDialog* payment = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (payment = visibleDialog<PayExpenseDialog>()) != nullptr; }));
    EXPECT_EQ(payment->openCents(), 9900);
    ASSERT_TRUE(click(payment, QStringLiteral("Registrar pagamento")));
    ASSERT_TRUE(waitUntil([&] { return notices().contains(QStringLiteral("Pagamento registrado.")); }));
    // The notice can come before the page has read its entries again, so the entry is polled.
    // While the page is not ready the lambda returns false without touching the value. The new
    // expense is looked up by description, since the test never learns its id.
    ASSERT_TRUE(waitUntil([&] {
        if (screen->state().status() != LoadStatus::ready)
            return false;
        for (const QJsonObject& entry : screen->state().value()->entries) {
            if (entry.value(u"description").toString() == u"Gás")
                return entry.value(u"status").toString() == u"paid";
        }
        return false;
    }));
}

TEST_F(FinancialScreenTest, TheBellCountsTheOverdueReceivablesAndPayablesTogether)
{
    // Each case gives the overdue count of either schedule and the text expected on the bell.
    // Empty text stands for no count shown: 0 + 0 and two absent counts both give it. 60 + 45 =
    // 105 is past the limit and reads "99+", while 2.5 + 3 loses its fraction and reads "5".
    const struct
    {
        const char* name;
        QJsonValue income;
        QJsonValue expense;
        const char* shown;
    } cases[] = {
        { "none overdue", 0, 0, "" },
        { "counts missing", QJsonValue::Undefined, QJsonValue::Undefined, "" },
        { "two and three", 2, 3, "5" },
        { "past what the pill holds", 60, 45, "99+" },
        { "a count with a fraction", 2.5, 3, "5" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The answer has to be replaced before the page opens, because the bell's counts come from
        // the page's own requests. Capturing the case by reference holds, as the array outlives
        // the loop.
        service().replace("GET", "/v1/financial/receivables", [&c](const RecordedRequest& request) {
            // Receivables and payables come from one address and differ only in the type
            // parameter; any type other than expense gets the income count.
            const QJsonValue count = request.queryValue(QStringLiteral("type")) == u"expense" ? c.expense : c.income;
            QJsonObject summary;
            // An undefined count leaves the key out of the summary altogether, which is the
            // "counts missing" case.
            if (!count.isUndefined())
                summary.insert(QStringLiteral("overdue_count"), count);
            return FakeAnswer::json(QJsonObject { { "receivables", QJsonArray() }, { "summary", summary } });
        });
        FinancialScreen* screen = openPage();
        const auto* bell = screen->findChild<FinancialNoticesBell*>(QStringLiteral("financialNoticesBell"));
        ASSERT_TRUE(bell);
        EXPECT_EQ(bell->countText().toStdString(), c.shown);
        EXPECT_EQ(bell->toolTip(), QStringLiteral("Avisos do financeiro"));
        // The next pass shows a page of its own, so this one is taken out of view first.
        screen->hide();
    }
}

TEST_F(FinancialScreenTest, ANoticeOpensTheScheduleOfItsEntryWithTheEntryInFocus)
{
    FinancialScreen* screen = openPage();
    auto* bell = screen->findChild<FinancialNoticesBell*>(QStringLiteral("financialNoticesBell"));
    // The entry is read from the service so that the queued answer carries a full entry, as a
    // chosen notice would.
    QJsonObject item = waitForTask(api().financial().getFinancialEntry("fe46"));
    answers().answerNext(financialNotificationsDialogKey,
        QVariant::fromValue(FinancialNotificationAction { FinancialNotificationTarget::entry, item }));
    // The page reads again: seen as its first request arrives, as the demo answers before a poll would look.
    {
        // The flag is declared before the object the connection hangs on. At the end of the block
        // that object is destroyed first and takes the connection with it, so the lambda cannot
        // write to a flag that is gone.
        bool reloading = false;
        QObject listening;
        QObject::connect(&service(), &FakeService::requestReceived, &listening,
            [&] { reloading = reloading || screen->state().status() == LoadStatus::loading; });
        QTest::mouseClick(bell, Qt::LeftButton);
        // The page is ready even before the click, so ready alone proves nothing: a loading state
        // must have been seen first.
        ASSERT_TRUE(waitUntil([&] { return reloading && screen->state().status() == LoadStatus::ready; }));
    }
    EXPECT_EQ(screen->tabs()->currentKey(), QStringLiteral("despesas"));
    EXPECT_EQ(screen->lastQuery().entries.type, QStringLiteral("expense"));
    EXPECT_FALSE(screen->schedule()->partRect("fe46", ScheduleHit::menu).isEmpty());
    QWidget* opened = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (opened = QApplication::activeModalWidget()) != nullptr; }))
        << "the entry of the notice opens";
    // The entry's dialog is modal and blocks input to the page, so it has to be closed before the
    // bell can be clicked a second time.
    QTest::keyClick(opened, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([] { return QApplication::activeModalWidget() == nullptr; }));

    QJsonObject income = waitForTask(api().financial().getFinancialEntry("fe1"));
    answers().answerNext(financialNotificationsDialogKey,
        QVariant::fromValue(FinancialNotificationAction { FinancialNotificationTarget::entry, income }));
    QTest::mouseClick(bell, Qt::LeftButton);
    // The tab is awaited before the state, because the page may still be ready from the earlier
    // load when the click returns.
    ASSERT_TRUE(waitUntil([&] { return screen->tabs()->currentKey() == u"receitas"; }));
    ASSERT_TRUE(waitUntil([&] { return screen->state().status() == LoadStatus::ready; }));
    EXPECT_EQ(screen->lastQuery().entries.type, QStringLiteral("income"));
    // Receivables have a schedule section of their own, so the rows are read from incomeSchedule()
    // and not from the schedule the helpers use.
    const JsonList& shown = screen->incomeSchedule()->table()->visibleRows();
    EXPECT_TRUE(
        std::any_of(shown.begin(), shown.end(), [](const QJsonObject& row) { return row.value(u"id") == "fe1"; }));
}

// Shown with the program's look, the page builds its tab panels, their bars, their tabs' bodies and the schedule's
// filters where they are shown: a tree moved to another parent once styled is styled all over again.
TEST_F(FinancialScreenTest, ItsPanelsBarsAndFiltersAreStyledOnlyWhereTheyAreShown)
{
    // Read for its effect, with the result dropped: the look is in place before the counter starts
    // and before the page is built.
    scope().read(appThemeProvider);
    const RestyleCounter counter;
    FinancialPageRoute route;
    route.type = QStringLiteral("income");
    auto* screen = show(new FinancialScreen(route, {}, screenParent()));
    ASSERT_TRUE(waitUntil([screen] {
        return screen->state().status() == LoadStatus::ready && screen->incomeSchedule()
            && screen->incomeSchedule()->isVisible();
    }));
    settleLayouts();
    // Picks the widgets this test is about: a tab panel, the body of a tab (a direct child of the
    // stack inside a panel), and a tab bar or select field with everything inside it. The last
    // needs the walk up the parents, as an inner part of a filter counts too.
    const auto movedPart = [](const QWidget* widget) {
        if (qobject_cast<const FinancialTabPanel*>(widget))
            return true;
        const QWidget* parent = widget->parentWidget();
        if (qobject_cast<const QStackedWidget*>(parent)
            && qobject_cast<const FinancialTabPanel*>(parent->parentWidget()))
            return true;
        for (const QWidget* part = widget; part; part = part->parentWidget()) {
            if (qobject_cast<const AppTabBar*>(part) || qobject_cast<const AppSelectField*>(part))
                return true;
        }
        return false;
    };
    QStringList moved;
    // A recorded widget may have been deleted since, which leaves its QPointer null. Widgets
    // outside this page are passed over.
    for (const QPointer<QWidget>& widget : counter.restyledWidgets) {
        if (widget && screen->isAncestorOf(widget) && movedPart(widget))
            moved.append(QString::fromLatin1(widget->metaObject()->className()) + u'#' + widget->objectName());
    }
    EXPECT_TRUE(moved.isEmpty()) << moved.join(u' ').toStdString();
    // An empty list would also come from a page that built none of these parts, so at least three
    // tab bars and one filter have to exist.
    EXPECT_GT(screen->findChildren<AppTabBar*>().size(), 2);
    EXPECT_FALSE(screen->incomeSchedule()->findChildren<AppSelectField*>().isEmpty());
}

// The first frame shows the header and the shimmer: the tabs behind it are made at the loop's next turn, with
// the route's tab and filters, and at once for whoever asks for them sooner.
TEST_F(FinancialScreenTest, TheTabsBehindTheShimmerAreMadeAfterTheFirstFrameWithTheRoutesTab)
{
    FinancialPageRoute route;
    route.type = QStringLiteral("expense");
    auto* screen = show(new FinancialScreen(route, {}, screenParent()));
    // Nothing waits between showing the page and this check, since one turn of the event loop is
    // enough for the tabs to be made.
    EXPECT_FALSE(screen->findChild<FinancialTabPanel*>(QStringLiteral("financialTabs")));
    EXPECT_TRUE(screen->findChild<FinancialNoticesBell*>(QStringLiteral("financialNoticesBell")));
    ASSERT_TRUE(waitUntil([screen] { return screen->findChild<FinancialTabPanel*>(QStringLiteral("financialTabs")); }));
    ASSERT_TRUE(waitUntil([screen] { return screen->state().status() == LoadStatus::ready; }));
    settleLayouts();
    EXPECT_EQ(screen->tabs()->currentKey(), QStringLiteral("despesas"));
    EXPECT_TRUE(shownIds(screen).contains("fe47"));

    // This page is never shown and no loop runs for it, so its tabs can come only from the call to
    // tabs(). That call has to stay ahead of the findChild below.
    FinancialScreen asking(route);
    ASSERT_TRUE(asking.tabs());
    EXPECT_EQ(asking.tabs()->currentKey(), QStringLiteral("despesas"));
    EXPECT_TRUE(asking.findChild<FinancialTabPanel*>(QStringLiteral("financialTabs")));
}
