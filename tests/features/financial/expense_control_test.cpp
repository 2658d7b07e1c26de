// The expenses' "Recorrências e parcelas" and "Relatório" sub-tabs with the demo clinic behind the page.

#include "core/diagnostics/error_message.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/data/kpi_card.h"
#include "core/widgets/data/kpi_grid.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/page/error_state.h"
#include "features/financial/models/expense_control_rules.h"
#include "features/financial/screens/financial_screen.h"
#include "features/financial/widgets/expense_control_section.h"
#include "features/financial/widgets/expense_report_section.h"
#include "features/financial/widgets/financial_tab_panel.h"
#include "features/financial/widgets/installment_series_tile.h"
#include "features/payments/resplit_installments_dialog.h"

#include "financial_screen_fixture.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace oravela;
using namespace oravela::tests;

// Each subtitle is built from one JSON object, so the cases below change single fields and compare
// the full text, separators and no-break spaces included.
TEST(ExpenseControlRules, ARecurrenceSaysHowOftenWhatIsNextAndWhatIsOpen)
{
    // The open amount agrees with the count: 2 open at 650000 cents each make 1300000, shown as R$
    // 13.000,00.
    const QJsonObject active { { "frequency", "monthly" }, { "amount_cents", 650000 },
        { "next_due_date", "2026-12-21" }, { "paid_count", 1 }, { "open_count", 2 }, { "open_cents", 1300000 } };
    EXPECT_EQ(recurrenceSubtitle(active),
        QStringLiteral("Mensal · R$\u00a06.500,00 · próxima 21/12/2026 · 1 paga · 2 em aberto (R$\u00a013.000,00)"));
    // The copy keeps next_due_date and open_cents, yet the expected subtitle has neither the next
    // date nor an open part, so leftover values in those fields must not bring them back.
    QJsonObject ended = active;
    ended["ended_at"] = "2026-11-01";
    ended["paid_count"] = 0;
    ended["open_count"] = 0;
    // A frequency the rules do not know is shown as it came instead of being dropped or replaced.
    ended["frequency"] = "every_moon";
    EXPECT_TRUE(isEndedRecurrence(ended));
    // A JSON null in ended_at means still active, so the mere presence of the key is not enough to
    // call a recurrence ended.
    EXPECT_FALSE(isEndedRecurrence(QJsonObject { { "ended_at", QJsonValue() } }));
    EXPECT_EQ(recurrenceSubtitle(ended), QStringLiteral("every_moon · R$\u00a06.500,00 · 0 pagas"));
    EXPECT_EQ(
        installmentSeriesSubtitle(QJsonObject { { "count", 10 }, { "paid_count", 2 }, { "total_cents", 120000 } }),
        QStringLiteral("2/10 pagas · total R$\u00a01.200,00"));
}

namespace {

// Collects badge labels at any depth below the root, hidden badges included, since findChildren
// does not look at visibility.
QStringList badgeTexts(QWidget* root)
{
    QStringList texts;
    for (const AppBadge* badge : root->findChildren<AppBadge*>())
        texts.append(badge->label());
    return texts;
}

// Opens the page on a chosen sub-tab for the tests below. Those that need the lists loaded go
// through openControl(); those that hold or fail the lists call openPage() and switch the tab
// themselves.
class ExpenseControlTest : public FinancialScreenFixture
{
protected:
    FinancialScreen* openPage(const QString& relatorio)
    {
        FinancialPageRoute route;
        route.relatorio = relatorio;
        auto* screen = show(new FinancialScreen(route));
        // Googletest's ASSERT macros return without a value, so they cannot be used in a function
        // that returns a pointer. A page that is not ready marks the test as failed and is still
        // handed back.
        EXPECT_TRUE(waitUntil([screen] { return screen->state().status() == LoadStatus::ready; }));
        settleLayouts();
        return screen;
    }

    // "Recorrências e parcelas" once its lists are shown; none when they never come.
    ExpenseControlSection* openControl()
    {
        auto* despesas = findNamed<FinancialTabPanel>(openPage(QStringLiteral("despesas")), "despesasTabs");
        // A missing panel and a refused key both end in a null result, which callers must check
        // with ASSERT before using it.
        if (!despesas || !despesas->setCurrentKey(QStringLiteral("recorrencias")))
            return nullptr;
        auto* control = findNamed<ExpenseControlSection>(despesas, "expenseControlSection");
        // Being loaded is not enough on its own: the rows must also be on screen, so the wait asks
        // for the text of a known recurrence as well.
        const bool shown = control && waitUntil([control] {
            return control->isLoaded() && shows(control, QStringLiteral("Aluguel da clínica"));
        });
        return shown ? control : nullptr;
    }
};

} // namespace

// The path runs from the confirmation through one POST to the lists read again, with the
// instalment series on the same tab checked on the way.
TEST_F(ExpenseControlTest, EndingARecurrenceAsksThenTheListComesBackWithItEnded)
{
    ExpenseControlSection* control = openControl();
    ASSERT_TRUE(control);
    EXPECT_TRUE(badgeTexts(control).contains(QStringLiteral("Encerrada")))
        << "an ended recurrence is listed after the active ones";
    auto* series = findNamed<InstallmentSeriesTile>(control, "installmentSeries_is1");
    ASSERT_TRUE(series);
    // The figures agree with each other: R$ 12.000,00 over 10 instalments is R$ 1.200,00 each, and
    // the 7 still unpaid make the R$ 8.400,00 on the badge.
    EXPECT_TRUE(shows(series, QStringLiteral("3/10 pagas · total R$\u00a012.000,00")));
    EXPECT_TRUE(badgeTexts(series).contains(QStringLiteral("Falta R$\u00a08.400,00")));
    // The header is clicked first because the button to split the rest again is then pressed in
    // the expanded tile.
    QTest::mouseClick(series->header(), Qt::LeftButton);
    EXPECT_TRUE(series->isExpanded());
    settleLayouts();
    grabToPng(&window(), "financial_expense_control");
    // What is still open is split again in the payments' own dialog; leaving it changes nothing.
    ASSERT_TRUE(click(series, QStringLiteral("Reparcelar o que falta")));
    ResplitInstallmentsDialog* resplit = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (resplit = visibleDialog<ResplitInstallmentsDialog>()) != nullptr; }));
    resplit->reject();
    // Waits for the dialog to be gone before anything outside it is pressed.
    ASSERT_TRUE(waitUntil([] { return visibleDialog<ResplitInstallmentsDialog>() == nullptr; }));

    QWidget* row = findNamed<QWidget>(control, "recurrence_rc1");
    ASSERT_TRUE(row);
    // The answer is queued before the click, so it is already there when the click raises the
    // question.
    answers().answerNext(confirmDialogKey, QVariant(true));
    ASSERT_TRUE(click(row, QStringLiteral("Encerrar")));
    ASSERT_TRUE(waitUntil([&] { return notices().contains(QStringLiteral("Recorrência encerrada.")); }));
    EXPECT_EQ(service().requestsTo("POST", "/v1/financial/recurrences/rc1/end").size(), 1u);
    // The loop looks for rc1 itself and gives false when it is not in the list. A recurrence that
    // vanished instead of coming back ended would therefore fail.
    ASSERT_TRUE(waitUntil([&] {
        for (const QJsonObject& recurrence : control->recurrences()) {
            if (recurrence.value(u"id") == "rc1")
                return isEndedRecurrence(recurrence);
        }
        return false;
    })) << "the page and the lists load again";
}

// "Encerrar" pressed again while the end travels asks and sends nothing, its button under way meanwhile; an end
// whose answer was lost is told as unconfirmed and the lists are read again.
TEST_F(ExpenseControlTest, ARecurrenceIsEndedOnceHoweverFastItIsPressedAndALostEndIsReadAgain)
{
    ExpenseControlSection* control = openControl();
    ASSERT_TRUE(control);
    const QString path = QStringLiteral("/v1/financial/recurrences/rc1/end");
    // A hanging answer keeps the end of rc1 under way for the rest of the test, so the second
    // press surely meets it unfinished.
    service().replace("POST", path, FakeAnswer::hanging());
    QWidget* row = findNamed<QWidget>(control, "recurrence_rc1");
    ASSERT_TRUE(row);
    answers().answerNext(confirmDialogKey, QVariant(true));
    ASSERT_TRUE(click(row, QStringLiteral("Encerrar")));
    // The button's state is read only after the request has gone out; checked straight after the
    // click, it might not have changed yet.
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("POST", path).size() == 1; }));
    QAbstractButton* pressed = button(row, QStringLiteral("Encerrar"));
    ASSERT_TRUE(pressed);
    EXPECT_FALSE(pressed->isEnabled()) << "its button shows the end under way";
    // The lists read again meanwhile draw a new row, whose button is free to press.
    const auto reads = service().requestsTo("GET", "/v1/financial/recurrences").size();
    control->load();
    // The count of reads taken before load() tells this read from the one that opened the tab. The
    // old row serves only as an address to compare with, so from here on the row is looked up by
    // name.
    ASSERT_TRUE(waitUntil([&] {
        return service().requestsTo("GET", "/v1/financial/recurrences").size() > reads && control->isLoaded()
            && findNamed<QWidget>(control, "recurrence_rc1") && findNamed<QWidget>(control, "recurrence_rc1") != row;
    }));
    // This answer is bait: if the second press asked, it would be used up. Finding it still
    // pending shows that no question was raised.
    answers().answerNext(confirmDialogKey, QVariant(true));
    ASSERT_TRUE(click(findNamed<QWidget>(control, "recurrence_rc1"), QStringLiteral("Encerrar")));
    EXPECT_TRUE(answers().hasPending(confirmDialogKey)) << "the press while it travels asks nothing";
    // The unused answer is taken out again so that it cannot answer the next confirmation, which
    // belongs to rc2.
    answers().take(confirmDialogKey);
    EXPECT_EQ(service().requestsTo("POST", path).size(), 1u);

    // Another recurrence is used from here because the end of rc1 is still hanging. The path
    // pattern with {id} covers rc2.
    service().injectFault("POST", "/v1/financial/recurrences/{id}/end", { FakeFault::Kind::dropAfterWork });
    const auto readsBefore = service().requestsTo("GET", "/v1/financial/recurrences").size();
    QWidget* other = findNamed<QWidget>(control, "recurrence_rc2");
    ASSERT_TRUE(other);
    answers().answerNext(confirmDialogKey, QVariant(true));
    ASSERT_TRUE(click(other, QStringLiteral("Encerrar")));
    // The wait is on the unconfirmed text and, when it runs out, prints the notices that did come.
    ASSERT_TRUE(waitUntil([&] { return notices().contains(ErrorTexts::unconfirmedSave); }))
        << notices().join(" | ").toStdString();
    // With the answer lost, the end may well have been carried out, so it must not be reported as
    // an error in ending.
    EXPECT_TRUE(notices().filter(QStringLiteral("Erro ao encerrar")).isEmpty());
    EXPECT_TRUE(waitUntil([&] {
        return service().requestsTo("GET", "/v1/financial/recurrences").size() > readsBefore;
    })) << "the lists are read again";
}

TEST_F(ExpenseControlTest, WhileTheListsAreOnTheirWayASpinnerTurnsInPlaceOfThem)
{
    // The hanging answer is set before the page opens, so that even the first read stays under
    // way. openControl() would not do here, as it waits for the lists to arrive.
    service().replace("GET", "/v1/financial/recurrences", FakeAnswer::hanging());
    FinancialScreen* screen = openPage(QStringLiteral("despesas"));
    auto* despesas = findNamed<FinancialTabPanel>(screen, "despesasTabs");
    ASSERT_TRUE(despesas);
    ASSERT_TRUE(despesas->setCurrentKey(QStringLiteral("recorrencias")));
    ExpenseControlSection* control = screen->expenseControl();
    ASSERT_TRUE(control);
    BusySpinner* spinner = nullptr;
    // Both the spinner's presence and its turning are awaited, since the section may create it a
    // moment after the tab is chosen.
    ASSERT_TRUE(waitUntil([&] {
        spinner = findNamed<BusySpinner>(control, "expenseControlLoading");
        return spinner && spinner->isTurning();
    }));
    settleLayouts();
    // The two pixels of slack absorb rounding: in a section 801 wide, half is 400 in integer
    // arithmetic, while the spinner's own centre is rounded too.
    EXPECT_NEAR(spinner->geometry().center().x(), control->width() / 2, 2) << "centred";
    EXPECT_FALSE(shows(control, QStringLiteral("Carregando…")));
    // The text for an empty list must wait until the lists have arrived, or it would claim there
    // are no recurrences while that is still unknown.
    EXPECT_FALSE(shows(control,
        QStringLiteral("Nenhuma recorrência. Marque \"É recorrente?\" ao lançar uma despesa "
                       "que repete (energia, aluguel, assinatura).")));
    const auto* refresh = findNamed<AppIconButton>(control, "expenseControlRefresh");
    ASSERT_TRUE(refresh);
    EXPECT_FALSE(refresh->isEnabled()) << "no second load while one runs";
}

TEST_F(ExpenseControlTest, ListsThatDidNotComeSayWhyInTheirPlaceAndComeOnRetry)
{
    bool failing = true;
    // The handler reads the flag at each request, so flipping it changes the next answer without
    // replacing the handler again.
    service().replace("GET", "/v1/financial/recurrences", [&failing](const RecordedRequest&) {
        return failing ? FakeAnswer::json(QJsonObject { { "message", "Serviço indisponível" } }, 503)
                       : FakeAnswer::json(QJsonObject { { "recurrences",
                           QJsonArray { QJsonObject {
                               { "id", "rcx" }, { "description", "Internet" }, { "frequency", "monthly" } } } } });
    });
    FinancialScreen* screen = openPage(QStringLiteral("despesas"));
    auto* despesas = findNamed<FinancialTabPanel>(screen, "despesasTabs");
    ASSERT_TRUE(despesas);
    ASSERT_TRUE(despesas->setCurrentKey(QStringLiteral("recorrencias")));
    ExpenseControlSection* control = screen->expenseControl();
    ErrorState* error = nullptr;
    // The section is searched anew on each try, because the error widget does not exist until the
    // failed answer has been handled.
    ASSERT_TRUE(waitUntil([&] { return (error = findNamed<ErrorState>(control, "expenseControlFailed")) != nullptr; }));
    // The message has two parts to keep: what the page was trying to do, and the reason the
    // service gave in its 503 body.
    EXPECT_TRUE(error->message().startsWith(QStringLiteral("Erro ao carregar recorrências")))
        << qPrintable(error->message());
    EXPECT_TRUE(error->message().contains(QStringLiteral("Serviço indisponível"))) << qPrintable(error->message());
    // Only the recurrences request fails here, yet the instalments' empty text is checked too, so
    // neither list may pass itself off as empty.
    for (const QString& empty :
        { QStringLiteral("Nenhuma recorrência. Marque \"É recorrente?\" ao lançar uma despesa que repete (energia, "
                         "aluguel, assinatura)."),
            QStringLiteral(
                "Nenhum parcelamento. Marque \"É parcelada?\" ao lançar uma despesa dividida em parcelas.") }) {
        // Shown or about to be: the labels the section holds.
        const auto labels = control->findChildren<QLabel*>();
        EXPECT_FALSE(std::any_of(labels.begin(), labels.end(), [&empty](const QLabel* l) {
            return l->text() == empty;
        })) << "a failure is not an empty list";
    }
    settleLayouts();
    grabToPng(&window(), "financial_expense_control_failed");

    failing = false;
    // The flag is flipped before the retry is pressed, so the request it sends gets the good
    // answer.
    ASSERT_TRUE(click(error, QStringLiteral("Tentar novamente")));
    ASSERT_TRUE(waitUntil([&] { return control->isLoaded() && shows(control, QStringLiteral("Internet")); }));
    // Once the retry succeeds the error has to be gone from the section, not just hidden behind
    // the lists.
    EXPECT_FALSE(findNamed<ErrorState>(control, "expenseControlFailed"));

    // Lists that came once stay when a later load fails.
    failing = true;
    control->load();
    // The third read is this one: the first failed, the second was the retry, and load() adds
    // another.
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("GET", "/v1/financial/recurrences").size() >= 3; }));
    // The request count only shows that the read went out. The refresh button is disabled while a
    // load runs, so its return marks the failure as handled; checking sooner could pass on the old
    // rows.
    ASSERT_TRUE(waitUntil([&] { return findNamed<AppIconButton>(control, "expenseControlRefresh")->isEnabled(); }));
    // Widgets added to a shown section appear a turn later.
    EXPECT_TRUE(waitUntil([&] { return shows(control, QStringLiteral("Internet")); }));
    EXPECT_FALSE(findNamed<ErrorState>(control, "expenseControlFailed"));
}

TEST_F(ExpenseControlTest, TheReportShowsThePeriodsPaidAndOpenExpenses)
{
    FinancialScreen* screen = openPage(QStringLiteral("despesas"));
    ExpenseReportSection* report = screen->expenseReport();
    // No sub-tab is chosen here, unlike in the tests above, so this also holds the report to being
    // what the expenses open on.
    EXPECT_TRUE(report->isVisible());
    EXPECT_TRUE(shows(report, QStringLiteral("Despesas por categoria")));
    EXPECT_TRUE(shows(report, QStringLiteral("Salários"))) << "the largest category of the month";
    EXPECT_TRUE(shows(report, QStringLiteral("Fixas")));
    settleLayouts();
    grabToPng(&window(), "financial_expense_report");
}

// "A pagar no período" leads to the schedule from the keyboard as from the mouse, and only when something is open.
TEST_F(ExpenseControlTest, TheOpenExpensesCardLeadsToTheScheduleByKeyboardToo)
{
    // The same steps run with 3 open expenses, which make 15000 cents, and with none, so the card
    // is seen both as a link and as a plain figure.
    for (const int openCount : { 3, 0 }) {
        SCOPED_TRACE(openCount);
        const QJsonObject dre { { "expenses",
            QJsonObject { { "total_cents", 50000 }, { "open_cents", openCount * 5000 }, { "open_count", openCount },
                { "categories", QJsonArray { QJsonObject { { "name", "Aluguel" }, { "amount_cents", 50000 } } } } } } };
        // The section is shown without the page and given its figures directly, so the signal
        // counted below can come from nothing but the card.
        auto* report = show(new ExpenseReportSection(screenParent()));
        report->setStatement(dre);
        int asked = 0;
        QObject::connect(report, &ExpenseReportSection::scheduleRequested, [&asked] { ++asked; });
        KpiCard* open = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (open = findNamed<KpiCard>(report, "expenseReportOpen")) != nullptr; }));
        settleLayouts();
        // Masking with TabFocus leaves out the other ways of taking focus: a policy of
        // StrongFocus, which also allows clicks, still compares equal to TabFocus here.
        EXPECT_EQ(open->focusPolicy() & Qt::TabFocus, openCount > 0 ? Qt::TabFocus : 0);
        // Reached by Tab, as a keyboard user reaches it.
        for (int presses = 0; presses < 20 && !open->hasFocus(); ++presses)
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : report, Qt::Key_Tab);
        // The loop above stops after 20 presses, so a card that cannot be reached ends in this
        // check instead of running forever.
        EXPECT_EQ(open->hasFocus(), openCount > 0);
        if (openCount > 0)
            grabToPng(report, "financial_expense_report_open_focused");
        // The keys are sent straight to the card, focused or not. With open expenses Return and
        // Space ask once each, making 2; with none, even keys delivered to it must ask nothing.
        QTest::keyClick(open, Qt::Key_Return);
        QTest::keyClick(open, Qt::Key_Space);
        EXPECT_EQ(asked, openCount > 0 ? 2 : 0);
        report->hide(); // the next one replaces it
    }
}

TEST_F(ExpenseControlTest, OnANarrowWindowTheReportsFiguresStandTwoToARowAndLongNamesEndInAnEllipsis)
{
    const QString longName = QStringLiteral("Manutenção preventiva dos equipamentos de esterilização e do compressor");
    const QJsonObject dre { { "expenses",
        QJsonObject { { "total_cents", 50000 }, { "open_cents", 15000 }, { "open_count", 3 },
            { "categories", QJsonArray { QJsonObject { { "name", longName }, { "amount_cents", 50000 } } } } } } };
    // The window is narrowed before the section is shown, so the report is laid out in the 520
    // pixels from the start.
    resizeWindow(520, 700);
    auto* report = show(new ExpenseReportSection(screenParent()));
    report->setStatement(dre);
    const auto* grid = findNamed<KpiGrid>(report, "expenseReportKpis");
    ASSERT_TRUE(grid);
    // The row sizes are empty until the grid has arranged its cards, so reading them at once would
    // compare against nothing.
    ASSERT_TRUE(waitUntil([grid] { return !grid->currentRowSizes().isEmpty() && grid->isVisible(); }));
    settleLayouts();
    // Three figures at two to a row leave one for the second row.
    EXPECT_EQ(grid->currentRowSizes(), (QList<int> { 2, 1 }));
    const ElidedLabel* name = nullptr;
    for (const ElidedLabel* label : report->findChildren<ElidedLabel*>(QStringLiteral("expenseReportName"))) {
        // The comparison relies on text() giving the full name even when the label paints a
        // shortened one.
        if (label->text() == longName)
            name = label;
    }
    ASSERT_TRUE(name);
    EXPECT_EQ(name->toolTip(), longName) << "cut short, the whole name is in its tooltip";
    // The label's right edge is mapped into the report's coordinates, because its own geometry is
    // relative to its direct parent. The point at x = width lies one past the last pixel, so being
    // equal to the report's width still fits.
    EXPECT_LE(name->mapTo(report, QPoint(name->width(), 0)).x(), report->width());
    grabToPng(&window(), "financial_expense_report_520");
    // The open card, built again for the narrow grid, still leads to the schedule.
    int asked = 0;
    QObject::connect(report, &ExpenseReportSection::scheduleRequested, [&asked] { ++asked; });
    // The card is looked up only now, after the layouts have settled, so that the click goes to
    // the one currently in the grid.
    auto* open = findNamed<KpiCard>(report, "expenseReportOpen");
    ASSERT_TRUE(open);
    QTest::mouseClick(open, Qt::LeftButton);
    // One click must ask exactly once; a card connected twice while being rebuilt would give 2.
    EXPECT_EQ(asked, 1);
}
