// The financial page's dashboard as a clinic manager reads it, with the demo clinic behind: one request for
// every section, a card on a period of its own, the global period, a late answer, the legend and switches,
// the collaborator sales and the PDF export.

#include "core/async/while_alive.h"
#include "core/json/json_read.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/theme/state/theme_mode_notifier.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/data/kpi_card.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/navigation/app_segmented_bar.h"
#include "core/widgets/navigation/segment_button.h"
#include "features/documents/document_print_preview_dialog.h"
#include "features/financial/models/analytics_chart_rules.h"
#include "features/financial/models/analytics_report_rules.h"
#include "features/financial/screens/financial_screen.h"
#include "features/financial/widgets/analytics_charts.h"
#include "features/financial/widgets/analytics_export_dialog.h"
#include "features/financial/widgets/analytics_legend_toggle.h"
#include "features/financial/widgets/analytics_period_dialog.h"
#include "features/financial/widgets/collaborator_sales_dialog.h"
#include "features/financial/widgets/financial_result_panel.h"
#include "features/financial/widgets/financial_tab_panel.h"
#include "features/financial/widgets/result_panel_toolbar.h"

#include "cut_texts.h"
#include "restyle_counter.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QChildEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QToolTip>

using namespace oravela;
using namespace oravela::tests;

namespace {

const QString analyticsPath = QStringLiteral("/v1/financial/analytics");

// Shows the financial screen on a fixed clinic clock and against the fake service, whose recorded
// requests are the main evidence in these tests. Most tests open the dashboard through
// openDashboard and then wait for both the expected number of requests and the end of the busy
// mark before reading the cards.
class ResultPanelTest : public ScreenTest
{
protected:
    // The clock is set before a screen exists because the dashboard takes its first period from
    // it. The base set-up runs first, since the providers and the window used here come from it.
    void SetUp() override
    {
        ScreenTest::SetUp();
        ClinicClock& clinic = readProvider(clinicClockProvider);
        clinic.setOffsetMinutes(-180);
        // 16/12/2026 at 22:30 in the clinic: the UTC day is already the 17th.
        clinic.setInstantSource([] { return QDateTime(QDate(2026, 12, 17), QTime(1, 30), Qt::UTC); });
        resizeWindow(1366, 768);
        session();
    }

    // Shows the screen and returns its panel once the first load has been answered. A failed wait
    // is recorded with EXPECT because ASSERT cannot be used in a function that returns a value, so
    // the callers check the pointer themselves.
    FinancialResultPanel* openDashboard()
    {
        screen = show(new FinancialScreen());
        EXPECT_EQ(screen->tabs()->currentKey(), QStringLiteral("dashboard"));
        FinancialResultPanel* panel = nullptr;
        EXPECT_TRUE(waitUntil([&] {
            panel = screen->dashboard();
            // The request is looked for as well as the busy mark: a panel that has not asked for
            // anything yet could also count as not busy, and the wait would end too early.
            return panel && !service().requestsTo("GET", analyticsPath).empty() && !panel->isBusy();
        }));
        settleLayouts();
        return panel;
    }

    // Gives the dashboard's requests recorded since the last clearRequests. The tests clear them
    // before an action so that the sizes they wait for count that action's requests alone.
    std::vector<RecordedRequest> analyticsRequests() { return service().requestsTo("GET", analyticsPath); }

    // Toolbar and cards use the same object name for their period button, so the root passed in
    // decides which one is found.
    static QPushButton* periodButtonOf(QWidget* root)
    {
        return root->findChild<QPushButton*>(QStringLiteral("analyticsPeriodButton"));
    }

    // Returns null when the card holds no chart view, for example while it shows its empty
    // message.
    static QChart* chartOf(QWidget* card)
    {
        auto* view = card->findChild<QChartView*>();
        return view ? view->chart() : nullptr;
    }

    // Finds a legend toggle by how its text begins, among both the single lines and the groups,
    // and returns the first match or null. The object names are checked first so that other
    // buttons in the card with a similar text do not match.
    static QAbstractButton* toggleNamed(QWidget* root, const QString& start)
    {
        for (auto* toggle : root->findChildren<QPushButton*>()) {
            if ((toggle->objectName() == u"analyticsSeriesToggle" || toggle->objectName() == u"analyticsGroupToggle")
                && toggle->text().startsWith(start))
                return toggle;
        }
        return nullptr;
    }

    // Set by openDashboard or by a test that shows the screen itself, and null until then.
    FinancialScreen* screen = nullptr;
};

} // namespace

TEST_F(ResultPanelTest, OneRequestForEverySectionThenEachCardOnItsOwnPeriod)
{
    FinancialResultPanel* panel = openDashboard();
    ASSERT_TRUE(panel);
    ASSERT_EQ(analyticsRequests().size(), 1u);
    const RecordedRequest first = analyticsRequests().front();
    EXPECT_EQ(first.queryValue(QStringLiteral("from")), u"2026-12-01") << "the clinic's month, not the UTC day's";
    EXPECT_EQ(first.queryValue(QStringLiteral("to")), u"2026-12-31");
    // The sections are compared as one joined string, so their order counts as well as their
    // presence.
    EXPECT_EQ(first.queryValue(QStringLiteral("sections")), analyticsSectionKeys().join(u','));
    auto* sales = panel->findChild<KpiCard*>(QStringLiteral("resultKpi_sales_cents"));
    ASSERT_TRUE(sales);
    EXPECT_EQ(sales->value(), QString::fromUtf8("R$\u00a048.250,00"));
    EXPECT_EQ(sales->subtitle(), QString::fromUtf8("▲ 12,3%"));
    EXPECT_EQ(panel->findChild<KpiCard*>(QStringLiteral("resultKpi_revenue_cents"))->subtitle(),
        QString::fromUtf8("▲ 8% · R$\u00a01.304,02/dia"));
    const QList<std::pair<const char*, const char*>> icons { { "sales_cents", "sell_outlined" },
        { "revenue_cents", "savings" }, { "expenses_cents", "payments" }, { "profit_cents", "trending_up" },
        { "sales_count", "receipt_long" }, { "ticket_cents", "sell_outlined" },
        { "appointments_done", "event_available" }, { "plans_sold", "workspace_premium" } };
    for (const auto& [key, icon] : icons) {
        const auto* figure = panel->findChild<KpiCard*>(QStringLiteral("resultKpi_") + QLatin1String(key));
        ASSERT_TRUE(figure) << key;
        EXPECT_EQ(figure->shownIconName(), QLatin1String(icon)) << key;
    }
    grabToPng(&window(), "financial_dashboard_1366");
    for (const char* block : { "series", "services", "collaborators_bars", "activity_categories", "supplies_bars",
             "supplies_pie", "expenses_lines", "expenses_pie" }) {
        QWidget* card = panel->card(QString::fromLatin1(block));
        // A card that shares its parent with the series card stands in the panel on its own and is
        // photographed alone. Any other card sits in a row widget, and the picture is taken of
        // that row with its neighbours.
        QWidget* row = card->parentWidget() == panel->card(QStringLiteral("series"))->parentWidget()
            ? card
            : card->parentWidget();
        grabToPng(row, QStringLiteral("financial_dashboard_row_") + QLatin1String(block));
    }

    // The services card on the last seven days, through its own period dialog.
    service().clearRequests();
    QTest::mouseClick(periodButtonOf(panel->card(QStringLiteral("services"))), Qt::LeftButton);
    AnalyticsPeriodDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<AnalyticsPeriodDialog>()) != nullptr; }));
    // The dialog opens on the kind of period the card already has, which is still the global
    // month.
    EXPECT_EQ(dialog->mode(), AnalyticsPeriodMode::month);
    for (int mode = 0; mode < 5; ++mode) {
        const auto* row = dialog->findChild<QRadioButton*>(QStringLiteral("analyticsPeriodMode%1").arg(mode));
        EXPECT_FALSE(row->icon().isNull()) << "every mode row shows its mark, its icon and its text: " << mode;
        EXPECT_FALSE(row->property("iconName").toString().isEmpty()) << mode;
    }
    grabDialogToPng(dialog, "financial_dashboard_period_dialog");
    // The first mode is the last seven days. They end on the clinic's day, the 16th, and so start
    // on the 10th; with the UTC day the range would be the 11th to the 17th.
    dialog->findChild<QRadioButton*>(QStringLiteral("analyticsPeriodMode0"))->click();
    ASSERT_TRUE(click(dialog, QStringLiteral("Aplicar")));
    ASSERT_TRUE(waitUntil([&] { return analyticsRequests().size() == 1 && !panel->isBusy(); }));
    const RecordedRequest services = analyticsRequests().front();
    EXPECT_EQ(services.queryValue(QStringLiteral("sections")), u"services");
    EXPECT_EQ(services.queryValue(QStringLiteral("from")), u"2026-12-10");
    EXPECT_EQ(services.queryValue(QStringLiteral("to")), u"2026-12-16");
    EXPECT_EQ(periodButtonOf(panel->card(QStringLiteral("services")))->text(), u"7 dias");
    // A card of another section keeps the global month, so the change stayed within the services.
    EXPECT_EQ(
        periodButtonOf(panel->card(QStringLiteral("appointments")))->text(), QString::fromUtf8("Dezembro de 2026"));

    // The collaborator cards share their section's period.
    answers().answerNext(AnalyticsPeriodDialog::dialogKey,
        QVariant::fromValue(AnalyticsPeriod::custom(QDate(2026, 12, 1), QDate(2026, 12, 5))));
    QTest::mouseClick(periodButtonOf(panel->card(QStringLiteral("collaborators_bars"))), Qt::LeftButton);
    // The requests were not cleared after the services' one, so this is the second.
    ASSERT_TRUE(waitUntil([&] { return analyticsRequests().size() == 2 && !panel->isBusy(); }));
    // The period was changed on the bars card and is read from the lines card, which follows
    // because both show the "collaborators" section.
    EXPECT_EQ(periodButtonOf(panel->card(QStringLiteral("collaborators_lines")))->text(), u"01/12/26 a 05/12/26");

    // A new global period asks for all nine again and every card follows it.
    service().clearRequests();
    answers().answerNext(
        AnalyticsPeriodDialog::dialogKey, QVariant::fromValue(AnalyticsPeriod::month(QDate(2026, 11, 1))));
    QTest::mouseClick(periodButtonOf(panel->toolbar()), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return analyticsRequests().size() == 1 && !panel->isBusy(); }));
    EXPECT_EQ(analyticsRequests().front().queryValue(QStringLiteral("sections")), analyticsSectionKeys().join(u','));
    EXPECT_EQ(analyticsRequests().front().queryValue(QStringLiteral("to")), u"2026-11-30");
    // The services card had seven days of its own, and the global choice has replaced them.
    EXPECT_EQ(periodButtonOf(panel->card(QStringLiteral("services")))->text(), QString::fromUtf8("Novembro de 2026"));
    EXPECT_TRUE(shows(panel->toolbar(), QStringLiteral("Período de todos os gráficos: 01/11/2026 a 30/11/2026")));
}

// Two sections on the same custom days, set one by one, are asked for one by one; a retry after a failure asks
// for them together and for the seven others apart. A failed request leaves the answered one shown, with the
// error box.
TEST_F(ResultPanelTest, ARetryGroupsTheSectionsByTheirDaysAndAFailureLeavesTheOtherAnswerShown)
{
    FinancialResultPanel* panel = openDashboard();
    ASSERT_TRUE(panel);
    // The same range is given to two sections, one after the other. Equal days are what later puts
    // them into one request.
    const AnalyticsPeriod days = AnalyticsPeriod::custom(QDate(2026, 12, 1), QDate(2026, 12, 5));
    service().clearRequests();
    answers().answerNext(AnalyticsPeriodDialog::dialogKey, QVariant::fromValue(days));
    QTest::mouseClick(periodButtonOf(panel->card(QStringLiteral("supplies_bars"))), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return analyticsRequests().size() == 1 && !panel->isBusy(); }));
    EXPECT_EQ(analyticsRequests().back().queryValue(QStringLiteral("sections")), u"supplies");

    const QJsonObject marked { { "marker", "new" } };
    // Only the request for both sections together is answered; any other gets a 500. The expenses
    // asked for alone below must therefore fail, and on the retry one group succeeds while the
    // other fails.
    service().replace("GET", analyticsPath, [marked](const RecordedRequest& request) {
        if (request.queryValue(QStringLiteral("sections")) == u"supplies,expenses")
            return FakeAnswer::json(QJsonObject { { "supplies", marked }, { "expenses", marked } });
        return FakeAnswer::json(QJsonObject(), 500);
    });
    answers().answerNext(AnalyticsPeriodDialog::dialogKey, QVariant::fromValue(days));
    QTest::mouseClick(periodButtonOf(panel->card(QStringLiteral("expenses_lines"))), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return analyticsRequests().size() == 2 && !panel->isBusy(); }));
    EXPECT_EQ(analyticsRequests().back().queryValue(QStringLiteral("sections")), u"expenses");
    QPushButton* retry = nullptr;
    // The button is looked up inside the wait because the error box is built after the request has
    // ended, so it may not be there when the busy mark goes.
    ASSERT_TRUE(waitUntil([&] { return (retry = findNamed<QPushButton>(panel, "resultPanelRetry")) != nullptr; }));
    // Made on one turn, shown on a later one.
    EXPECT_TRUE(
        waitUntil([&] { return shows(panel, QString::fromUtf8("Não foi possível carregar o relatório agora.")); }));
    // The section still holds the figures of the first load, made before the fake answer was
    // replaced.
    EXPECT_FALSE(panel->section(QStringLiteral("expenses")).isEmpty()) << "a failure keeps what was shown";

    service().clearRequests();
    retry->click();
    ASSERT_TRUE(waitUntil([&] { return analyticsRequests().size() == 2 && !panel->isBusy(); }));
    const auto asked = analyticsRequests();
    // The groups follow the order of the sections: the seven on the global month come first
    // because "kpis" opens that group, then the two on the custom days. Seven and two make up the
    // nine, so no section is left out or asked for twice.
    EXPECT_EQ(asked[0].queryValue(QStringLiteral("sections")),
        u"kpis,series,services,appointments,collaborators,activity_categories,activities");
    EXPECT_EQ(asked[0].queryValue(QStringLiteral("from")), u"2026-12-01");
    EXPECT_EQ(asked[0].queryValue(QStringLiteral("to")), u"2026-12-31");
    EXPECT_EQ(asked[1].queryValue(QStringLiteral("sections")), u"supplies,expenses");
    EXPECT_EQ(asked[1].queryValue(QStringLiteral("to")), u"2026-12-05");
    // The marker appears only in the joint answer, so finding it in both sections shows that the
    // new data replaced the old.
    EXPECT_EQ(panel->section(QStringLiteral("supplies")), marked) << "the answered group is shown";
    EXPECT_EQ(panel->section(QStringLiteral("expenses")), marked);
    EXPECT_TRUE(findNamed<QPushButton>(panel, "resultPanelRetry")) << "the other group failed";
    EXPECT_FALSE(panel->section(QStringLiteral("kpis")).isEmpty()) << "and keeps its figures";
}

// Each drawing of the dashboard builds all its cards and charts: it opens with them waiting, asks for them after
// that first frame and is drawn once more, when the answer comes.
// Beside its ring, a pie's legend keeps each name whole on the small window: a long one takes a second line.
TEST_F(ResultPanelTest, ThePieLegendsShowTheirNamesWhole)
{
    // The size is set before the dashboard opens, so the legends are laid out for the small window
    // from the start.
    resizeWindow(1024, 700);
    FinancialResultPanel* panel = openDashboard();
    ASSERT_TRUE(
        waitUntil([panel] { return !panel->findChildren<QLabel*>(QStringLiteral("analyticsPieName")).isEmpty(); }));
    settleLayouts();
    const QList<QLabel*> names = panel->findChildren<QLabel*>(QStringLiteral("analyticsPieName"));
    for (const QLabel* name : names) {
        EXPECT_FALSE(cutsItsText(name)) << name->text().toStdString() << " " << name->width();
        // A wrapped label reports through heightForWidth how tall its text needs to be at its
        // present width. A label lower than that would hide its second line even though no word is
        // shortened.
        EXPECT_GE(name->height(), name->heightForWidth(name->width())) << name->text().toStdString();
    }
    // The amount and count beside each name: small, muted and semi-bold.
    const QList<QLabel*> amounts = panel->findChildren<QLabel*>(QStringLiteral("analyticsPieAmount"));
    ASSERT_FALSE(amounts.isEmpty());
    for (const QLabel* amount : amounts) {
        EXPECT_EQ(amount->property("textRole").toString(), u"caption");
        EXPECT_EQ(amount->font().weight(), QFont::DemiBold) << amount->text().toStdString();
    }
}

TEST_F(ResultPanelTest, TheDashboardOpensWaitingAndIsDrawnOnceMoreWithItsAnswer)
{
    // Counts the widgets added directly to the panel while it is installed as an event filter. It
    // needs no signals of its own, and Qt drops a destroyed filter by itself, so it may end before
    // the panel does.
    class DrawingCount final : public QObject
    {
    public:
        int drawings = 0;

    protected:
        bool eventFilter(QObject*, QEvent* event) override
        {
            // Every drawing puts a new body in the panel.
            if (event->type() == QEvent::ChildAdded && static_cast<QChildEvent*>(event)->child()->isWidgetType())
                ++drawings;
            // Returning false lets the event go on to the panel, so watching does not change what
            // happens.
            return false;
        }
    } count;
    screen = show(new FinancialScreen());
    FinancialResultPanel* panel = screen->dashboard();
    ASSERT_TRUE(panel);
    // The filter goes in after the first drawing, which is therefore not counted. The single
    // drawing expected at the end is the one made when the answer arrives.
    panel->installEventFilter(&count);
    // Picks the first sales button that would show once the panel does, leaving out those in
    // hidden parts, or null when there is none. It searches again on each call, since a new
    // drawing replaces the buttons.
    const auto seeSales = [panel]() -> QPushButton* {
        for (QPushButton* button : panel->findChildren<QPushButton*>(QStringLiteral("analyticsSeeSales"))) {
            if (button->isVisibleTo(panel))
                return button;
        }
        return nullptr;
    };
    // The screen has been shown but its answer has not been waited for, so this is the state of
    // the first drawing.
    ASSERT_TRUE(seeSales());
    EXPECT_FALSE(seeSales()->isEnabled()) << "no collaborators yet";
    EXPECT_FALSE(seeSales()->icon().isNull());
    ASSERT_TRUE(waitUntil([&] { return !analyticsRequests().empty() && !panel->isBusy(); }));
    settleLayouts();
    EXPECT_TRUE(seeSales()->isEnabled());
    EXPECT_EQ(count.drawings, 1);
    ASSERT_TRUE(panel->findChild<KpiCard*>(QStringLiteral("resultKpi_sales_cents")));
    EXPECT_EQ(panel->findChild<KpiCard*>(QStringLiteral("resultKpi_sales_cents"))->value(),
        QString::fromUtf8("R$\u00a048.250,00"));
}

// With the program's look, every card is built in the row it shows in, and its head, controls and chart in it:
// a tree moved to another parent once styled is styled all over again. (A chart view's own scroll bars are
// polished as it is made, before it can be given a parent.)
TEST_F(ResultPanelTest, TheCardsAreStyledOnlyWhereTheyAreShown)
{
    scope().read(appThemeProvider);
    const RestyleCounter counter;
    // The screen gets its parent in the constructor. Were it moved under one later, the whole tree
    // would be styled again and its cards would be reported below for a reason that has nothing to
    // do with them.
    screen = show(new FinancialScreen({}, {}, screenParent()));
    FinancialResultPanel* panel = screen->dashboard();
    ASSERT_TRUE(panel);
    ASSERT_TRUE(waitUntil([&] { return !analyticsRequests().empty() && !panel->isBusy(); }));
    settleLayouts();
    QStringList moved;
    for (const QPointer<QWidget>& widget : counter.restyledWidgets) {
        // A widget destroyed since it was counted leaves a null pointer, and its place in the tree
        // can no longer be known.
        if (!widget)
            continue;
        // Climbs from the restyled widget to the top and notes it when it is a card or lies inside
        // one. Stopping at the first card keeps a widget from being listed twice.
        for (const QWidget* part = widget; part; part = part->parentWidget()) {
            if (qobject_cast<const AnalyticsCard*>(part)) {
                moved.append(QString::fromLatin1(widget->metaObject()->className()) + u'#' + widget->objectName());
                break;
            }
        }
    }
    EXPECT_TRUE(moved.isEmpty()) << moved.join(u' ').toStdString();
    // An empty list would also come from a panel that has no cards, so their number is checked as
    // well.
    EXPECT_GT(panel->findChildren<AnalyticsCard*>().size(), 8);
    // The charts take their clear background from the application's sheet, not from a sheet of their own.
    const QList<QChartView*> charts = panel->findChildren<QChartView*>();
    ASSERT_FALSE(charts.isEmpty());
    for (const QChartView* chart : charts)
        EXPECT_TRUE(chart->styleSheet().isEmpty());
    EXPECT_TRUE(panel->findChild<QWidget*>(QStringLiteral("analyticsValueOrCount")));
}

TEST_F(ResultPanelTest, AnAnswerForAReplacedPeriodNeverOverwritesTheNewOne)
{
    // Services asked for the last seven days answer late; any other request answers at once.
    service().replace("GET", analyticsPath, [](const RecordedRequest& request) {
        const QString sections = request.queryValue(QStringLiteral("sections"));
        const QString name = request.queryValue(QStringLiteral("from")) == u"2026-12-10" ? QStringLiteral("Antigo")
                                                                                         : QStringLiteral("Novo");
        QJsonObject reply { { "services",
            QJsonObject { { "items", QJsonArray { QJsonObject { { "name", name }, { "count", 1 } } } } } } };
        // This delay is twice the 800 ms of the replaced services load and starts later, so once
        // the key figures have come the late answer has come too.
        if (sections == u"kpis")
            return FakeAnswer::json(QJsonObject { { "kpis", QJsonObject() } }).after(std::chrono::milliseconds(1600));
        FakeAnswer answer = FakeAnswer::json(reply);
        if (sections == u"services" && name == u"Antigo")
            answer.after(std::chrono::milliseconds(800));
        return answer;
    });
    FinancialResultPanel* panel = openDashboard();
    ASSERT_TRUE(panel);
    // Asks for 10 to 16 December, the range whose answer is held back, and does not wait for it.
    panel->changeSection(QStringLiteral("services"), AnalyticsPeriod::days(7, QDate(2026, 12, 16)));
    EXPECT_TRUE(panel->isBusy());
    // Replaces the period while the first load is still on its way. Its range starts on 1
    // November, so the answer is "Novo" and comes without delay.
    panel->changeSection(QStringLiteral("services"), AnalyticsPeriod::month(QDate(2026, 11, 1)));
    ASSERT_TRUE(waitUntil([&] { return !panel->isBusy(); })) << "the newest load of the section ends the busy mark";
    EXPECT_EQ(
        readList(panel->section(QStringLiteral("services")), u"items").value(0).value(u"name").toString(), u"Novo");
    // An answer that comes after the late one: by then the late one has arrived too.
    panel->changeSection(QStringLiteral("kpis"), AnalyticsPeriod::days(7, QDate(2026, 12, 16)));
    // Waiting for the slower key figures stands in for waiting on the dropped answer, which leaves
    // no mark of its own to wait for.
    ASSERT_TRUE(waitUntil([&] { return !panel->isBusy(); }));
    EXPECT_EQ(
        readList(panel->section(QStringLiteral("services")), u"items").value(0).value(u"name").toString(), u"Novo");
    // An answer that is passed over is not a failure and must leave no error message behind.
    EXPECT_FALSE(panel->errorText());

    // A failed request is told once, keeps what was shown, and "Tentar de novo" asks for everything again.
    service().replace("GET", analyticsPath, FakeAnswer::json(QJsonObject { { "message", "x" } }, 500));
    panel->changeSection(QStringLiteral("expenses"), AnalyticsPeriod::days(7, QDate(2026, 12, 16)));
    ASSERT_TRUE(waitUntil([&] { return panel->errorText().has_value(); }));
    EXPECT_TRUE(shows(panel, QStringLiteral("Não foi possível carregar o relatório agora.")));
    EXPECT_EQ(
        readList(panel->section(QStringLiteral("services")), u"items").value(0).value(u"name").toString(), u"Novo");
    service().clearRequests();
    ASSERT_TRUE(click(panel, QStringLiteral("Tentar de novo")));
    // The retry also ends in failures, so the end of the busy mark is awaited rather than any new
    // content.
    ASSERT_TRUE(waitUntil([&] { return !panel->isBusy(); }));
    EXPECT_EQ(analyticsRequests().size(), 3u) << "the global days, the services' and the days kpis and expenses share";
}

TEST_F(ResultPanelTest, LegendSwitchesAndTheCollaboratorSales)
{
    FinancialResultPanel* panel = openDashboard();
    ASSERT_TRUE(panel);
    // Looks the chart up on each call instead of keeping a pointer, so the count stays right when
    // a toggle makes the card draw a new chart.
    const auto lineCount = [&] { return chartOf(panel->card(QStringLiteral("series")))->series().size(); };
    EXPECT_EQ(lineCount(), 3) << "only the money lines at first";
    toggleNamed(panel->card(QStringLiteral("series")), QStringLiteral("Atendimentos"))->click();
    EXPECT_EQ(lineCount(), 4);
    toggleNamed(panel->card(QStringLiteral("series")), QStringLiteral("Dinheiro"))->click();
    EXPECT_EQ(lineCount(), 1) << "the group's lines go together";
    // Switches off the last line left. The counts so far were 3, then 4 with the attendances, then
    // 1 without the money group, and now there is no line to draw.
    toggleNamed(panel->card(QStringLiteral("series")), QStringLiteral("Atendimentos"))->click();
    EXPECT_TRUE(shows(panel->card(QStringLiteral("series")), QStringLiteral("Nada no período escolhido.")));
    const auto* empty
        = panel->card(QStringLiteral("series"))->findChild<QLabel*>(QStringLiteral("analyticsEmptyChart"));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->property("textRole").toString(), u"caption") << "small muted text";
    EXPECT_EQ(empty->alignment(), Qt::AlignCenter);
    toggleNamed(panel->card(QStringLiteral("series")), QStringLiteral("Dinheiro"))->click();
    // The switch has no text of its own, so its name is read from the label that shares its
    // parent.
    auto* previousSwitch
        = panel->card(QStringLiteral("series"))->findChild<AppSwitch*>(QStringLiteral("analyticsSwitch"));
    const auto* previousName = previousSwitch->parentWidget()->findChild<QLabel*>();
    ASSERT_TRUE(previousName);
    EXPECT_EQ(previousName->text(), u"Período anterior");
    EXPECT_EQ(previousName->font().pixelSize(), 12) << "the switch's name in the medium label size";
    previousSwitch->click();
    EXPECT_EQ(lineCount(), 5) << "three money lines and the dotted previous period of the two that have one";

    // Each activity's total follows its name, apart from it and in bold.
    const auto* consulta = qobject_cast<AnalyticsLegendToggle*>(
        toggleNamed(panel->card(QStringLiteral("appointments")), QStringLiteral("Consulta")));
    ASSERT_TRUE(consulta);
    EXPECT_EQ(consulta->text(), u"Consulta");
    ASSERT_TRUE(consulta->trailing());
    EXPECT_FALSE(consulta->trailing()->isEmpty());
    toggleNamed(panel->card(QStringLiteral("appointments")), QStringLiteral("Consulta"))->click();
    EXPECT_EQ(chartOf(panel->card(QStringLiteral("appointments")))->series().size(), 2);
    settleLayouts();
    grabToPng(panel->card(QStringLiteral("appointments")), "financial_dashboard_appointments_legend");

    // "Quantidade" on one collaborator card switches both.
    const auto firstLineValue = [&] {
        auto* line
            = static_cast<QXYSeries*>(chartOf(panel->card(QStringLiteral("collaborators_lines")))->series().first());
        return line->at(0).y();
    };
    // The same point is 4000 as an amount and 2 as a count, so the value alone tells which of the
    // two the card is showing.
    EXPECT_DOUBLE_EQ(firstLineValue(), 4000);
    ASSERT_TRUE(click(panel->card(QStringLiteral("collaborators_lines")), QStringLiteral("Quantidade")));
    EXPECT_DOUBLE_EQ(firstLineValue(), 2);
    EXPECT_FALSE(shows(panel->card(QStringLiteral("collaborators_bars")), QStringLiteral("Sem valor lançado")));
    // The switch back is made on the bars card and read from the lines card, so the choice is
    // shared in both directions.
    ASSERT_TRUE(click(panel->card(QStringLiteral("collaborators_bars")), QStringLiteral("Valor")));
    EXPECT_DOUBLE_EQ(firstLineValue(), 4000);

    // A click on the second collaborator's bar opens the sales on that collaborator.
    QWidget* bars = panel->card(QStringLiteral("collaborators_bars"));
    bars->window()->activateWindow();
    auto* view = bars->findChild<QChartView*>();
    ASSERT_TRUE(view);
    view->ensurePolished();
    CollaboratorSalesDialog* sales = nullptr;
    // The place is worked out again and clicked on each try, because the chart may still be
    // settling its layout. The loop ends when the dialog is open.
    ASSERT_TRUE(waitUntil([&] {
        QChart* chart = view->chart();
        // A bar category covers half a unit on either side of its index, so x = 0.9 falls in the
        // second one. The height of 6500 has to lie within the drawn bar for the click to hit it.
        const QPointF at = chart->mapToPosition(QPointF(0.9, 6500), chart->series().first());
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->mapFromScene(at));
        return (sales = visibleDialog<CollaboratorSalesDialog>()) != nullptr;
    }));
    const QList<QWidget*> tiles = sales->findChildren<QWidget*>(QStringLiteral("collaboratorTile"));
    ASSERT_EQ(tiles.size(), 3);
    // The chosen collaborator's tile is moved to the top and opened, while the one after it stays
    // closed.
    EXPECT_TRUE(shows(tiles.first(), QStringLiteral("Dr. Caio Ramos")));
    EXPECT_TRUE(tiles.first()->property("open").toBool());
    EXPECT_FALSE(tiles.at(1)->property("open").toBool());
    // A drop of 2.000,00 that makes 13,3 % means about 15.000,00 before and 13.000,00 now. Against
    // a cost of 14.500,00 that leaves -1.500,00, which is -12 % of the sales.
    EXPECT_TRUE(shows(tiles.first(), QString::fromUtf8("-R$\u00a02.000,00 (-13,3%)")));
    EXPECT_TRUE(shows(tiles.first(), QString::fromUtf8("custo R$\u00a014.500,00 · margem -12%")));
    EXPECT_TRUE(shows(sales, QString::fromUtf8("Período: 01/12/2026 a 31/12/2026 · comparado com mês anterior")));
    grabDialogToPng(sales, "financial_dashboard_collaborator_sales");
    ASSERT_TRUE(click(sales, QStringLiteral("Fechar")));
    // The closing is awaited so that the next search for a sales dialog cannot find this one
    // again.
    ASSERT_TRUE(waitUntil([] { return visibleDialog<CollaboratorSalesDialog>() == nullptr; }));

    // Anywhere on the lines chart: the sales without a focus, every tile closed and in the service's order.
    auto* lines = panel->card(QStringLiteral("collaborators_lines"))->findChild<QChartView*>();
    const QPointF middle = lines->chart()->plotArea().center();
    QTest::mouseClick(lines->viewport(), Qt::LeftButton, {}, lines->mapFromScene(middle));
    ASSERT_TRUE(waitUntil([&] { return (sales = visibleDialog<CollaboratorSalesDialog>()) != nullptr; }));
    const QList<QWidget*> unfocused = sales->findChildren<QWidget*>(QStringLiteral("collaboratorTile"));
    ASSERT_EQ(unfocused.size(), 3);
    EXPECT_TRUE(shows(unfocused.first(), QStringLiteral("Dra. Helena Prado")));
    EXPECT_FALSE(unfocused.first()->property("open").toBool());
    ASSERT_TRUE(click(sales, QStringLiteral("Fechar")));
    ASSERT_TRUE(waitUntil([] { return visibleDialog<CollaboratorSalesDialog>() == nullptr; }));
}

// The sales dialog alone: each change line with its sign, percent and colour, the cost lines, the counts, an
// unmatched focus leaving every tile closed in the given order, and on a narrow window the day in the second line.
TEST_F(ResultPanelTest, TheCollaboratorSalesTellEachChangeCostAndSale)
{
    // The five people cover a rise, a start from zero, no change, a rise with a fraction of a
    // percent and no sales at all. The spaces around the patient's name are there to be trimmed.
    const JsonList collaborators = toJsonList(QJsonDocument::fromJson(R"([
        {"name": "Ana", "value_cents": 15000, "previous_value_cents": 10000, "count": 1, "cost_cents": 0,
         "sales": [{"date": "2026-12-03", "patient": " Bia ", "description": "Limpeza", "kind": "Orçamento",
                    "value_cents": 15000}]},
        {"name": "Beto", "value_cents": 10000, "previous_value_cents": 0, "count": 0},
        {"name": "Caio", "value_cents": 10000, "previous_value_cents": 10000, "count": 2},
        {"name": "Duda", "value_cents": 11234, "previous_value_cents": 10000, "count": 3},
        {"name": "Eva", "value_cents": 0, "previous_value_cents": 0, "count": 0, "cost_cents": 300}])")
                                                  .array());
    auto* host = show(new QWidget);
    // Opens the dialog without blocking and returns it once it is visible, or null after a failed
    // wait. The host limits how long the dialog's result is followed, and the empty function
    // ignores that result.
    const auto open = [host](CollaboratorSalesInputs inputs) {
        whileAlive(host, showCollaboratorSalesDialog(host, std::move(inputs)), [] {});
        CollaboratorSalesDialog* dialog = nullptr;
        EXPECT_TRUE(waitUntil([&] { return (dialog = visibleDialog<CollaboratorSalesDialog>()) != nullptr; }));
        return dialog;
    };
    // The last input is a focus that matches none of the names.
    CollaboratorSalesDialog* dialog = open({ collaborators, QStringLiteral("01/12/2026 a 31/12/2026"),
        QStringLiteral("novembro"), QStringLiteral("Ninguém") });
    ASSERT_TRUE(dialog);
    const QList<QWidget*> tiles = dialog->findChildren<QWidget*>(QStringLiteral("collaboratorTile"));
    ASSERT_EQ(tiles.size(), 5);
    // The percent is the change over the previous value: 1234 of 10000 cents is 12,3 %. Where the
    // previous value is zero there is nothing to divide by, so the change stands without a
    // percent. A rise takes the success colour and no change the muted one, and of the counts used
    // here only 1 takes the singular "venda".
    const struct
    {
        const char* name;
        const char* summary;
        const char* change;
        QColor color;
    } cases[] = {
        { "Ana", "R$\u00a0150,00 · 1 venda · mês anterior R$\u00a0100,00", "+R$\u00a050,00 (+50%)",
            appColors().success },
        { "Beto", "R$\u00a0100,00 · 0 vendas · mês anterior R$\u00a00,00", "+R$\u00a0100,00", appColors().success },
        { "Caio", "R$\u00a0100,00 · 2 vendas · mês anterior R$\u00a0100,00", "+R$\u00a00,00 (+0%)",
            appColors().inkMuted },
        { "Duda", "R$\u00a0112,34 · 3 vendas · mês anterior R$\u00a0100,00", "+R$\u00a012,34 (+12,3%)",
            appColors().success },
        { "Eva", "R$\u00a00,00 · 0 vendas · mês anterior R$\u00a00,00", "+R$\u00a00,00", appColors().inkMuted },
    };
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(cases[i].name);
        QWidget* tile = tiles.at(i);
        EXPECT_TRUE(shows(tile, QString::fromUtf8(cases[i].name))) << "the order given";
        EXPECT_FALSE(tile->property("open").toBool()) << "a focus on nobody opens nothing";
        EXPECT_EQ(tile->findChild<QLabel*>(QStringLiteral("collaboratorSummary"))->text(),
            QString::fromUtf8(cases[i].summary));
        auto* change = tile->findChild<QLabel*>(QStringLiteral("collaboratorChange"));
        EXPECT_EQ(change->text(), QString::fromUtf8(cases[i].change));
        // The colour is set in the label's own style sheet, so it is looked for there by its hex
        // name.
        EXPECT_TRUE(change->styleSheet().contains(cases[i].color.name()));
    }
    EXPECT_FALSE(tiles.at(0)->findChild<QLabel*>(QStringLiteral("collaboratorCost"))) << "no cost, no line";
    auto* noSale = tiles.at(4)->findChild<QLabel*>(QStringLiteral("collaboratorCost"));
    ASSERT_TRUE(noSale);
    // This person has a cost of 300 cents and sold nothing, so a margin cannot be worked out and
    // the line says so instead.
    EXPECT_EQ(noSale->text(), QString::fromUtf8("custo R$\u00a03,00 · sem valor de venda"));
    EXPECT_TRUE(noSale->property("danger").toBool());
    // The details join the kind and the trimmed patient name; the day has a label of its own while
    // the window is wide.
    EXPECT_EQ(tiles.at(0)->findChild<QLabel*>(QStringLiteral("collaboratorSaleDetails"))->text(),
        QString::fromUtf8("Orçamento · Bia"));
    EXPECT_EQ(tiles.at(0)->findChild<QLabel*>(QStringLiteral("collaboratorSaleDate"))->text(), u"03/12");
    dialog->reject();
    ASSERT_TRUE(waitUntil([] { return visibleDialog<CollaboratorSalesDialog>() == nullptr; }));

    // One collaborator opens at once; on a narrow window the day joins the sale's second line.
    resizeWindow(460, 700);
    // No focus is passed, so the tile below is open because it is the only one, not because it was
    // asked for.
    dialog = open({ { collaborators.first() }, QStringLiteral("01/12/2026 a 31/12/2026"), QString() });
    ASSERT_TRUE(dialog);
    QWidget* alone = dialog->findChild<QWidget*>(QStringLiteral("collaboratorTile"));
    EXPECT_TRUE(alone->property("open").toBool());
    EXPECT_FALSE(alone->findChild<QLabel*>(QStringLiteral("collaboratorSaleDate")));
    EXPECT_EQ(alone->findChild<QLabel*>(QStringLiteral("collaboratorSaleDetails"))->text(),
        QString::fromUtf8("03/12 · Orçamento · Bia"));
    dialog->reject();
}

TEST_F(ResultPanelTest, TwoChartsGoToThePdfInPortrait)
{
    FinancialResultPanel* panel = openDashboard();
    ASSERT_TRUE(panel);
    ASSERT_TRUE(click(panel->toolbar(), QStringLiteral("Exportar")));
    AnalyticsExportDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<AnalyticsExportDialog>()) != nullptr; }));
    // The dialog starts with its charts ticked, so this one click clears them and the two wanted
    // blocks can be ticked alone.
    dialog->allCharts()->click();
    // With no chart ticked, the button may stay enabled only while the key figures are ticked. The
    // expression fails just when it is enabled with the figures off too.
    EXPECT_FALSE(dialog->generateButton()->isEnabled() && dialog->kpisCheck()->isChecked() == false);
    dialog->findChild<QCheckBox*>(QStringLiteral("analyticsExportBlock_services"))->click();
    dialog->findChild<QCheckBox*>(QStringLiteral("analyticsExportBlock_expenses_monthly"))->click();
    ASSERT_TRUE(click(dialog, QStringLiteral("Retrato")));
    const QList<QWidget*> pages = dialog->findChild<AppSegmentedBar*>()->segments();
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(static_cast<SegmentButton*>(pages.at(0))->icon(), AppIconKind::cropLandscape);
    EXPECT_EQ(static_cast<SegmentButton*>(pages.at(1))->icon(), AppIconKind::cropPortrait);
    // Icons cannot be compared directly, so both are drawn at 16 px and their images compared.
    EXPECT_EQ(dialog->generateButton()->icon().pixmap(16).toImage(),
        themedIcon(u"picture_as_pdf", Qt::white).pixmap(16).toImage());
    grabDialogToPng(dialog, "financial_dashboard_export_dialog");
    ASSERT_TRUE(click(dialog, QStringLiteral("Gerar PDF")));
    DocumentPrintPreviewDialog* preview = nullptr;
    // The preview opens before its document has come, so the request is waited for separately
    // below.
    ASSERT_TRUE(waitUntil([&] { return (preview = visibleDialog<DocumentPrintPreviewDialog>()) != nullptr; }));
    // The export counts as running for as long as the preview is open, and the toolbar's button
    // stays disabled so that a second one cannot be started meanwhile.
    EXPECT_TRUE(panel->isExporting());
    EXPECT_FALSE(panel->toolbar()->exportButton()->isEnabled());
    ASSERT_TRUE(waitUntil([&] { return !service().requestsTo("POST", analyticsPath + "/pdf").empty(); }));
    const QJsonObject body = service().requestsTo("POST", analyticsPath + "/pdf").front().json().toObject();
    EXPECT_EQ(body.value("orientation").toString(), u"portrait");
    // The report carries the global period written out as a range, though the toolbar's own button
    // shows the month's name.
    EXPECT_EQ(body.value("period_label").toString(), u"01/12/2026 a 31/12/2026");
    const QJsonArray blocks = body.value("blocks").toArray();
    ASSERT_EQ(blocks.size(), 2);
    EXPECT_EQ(blocks.at(0).toObject().value("title").toString(), u"Variação de agendamentos");
    EXPECT_EQ(blocks.at(1).toObject().value("title").toString(), QString::fromUtf8("Receita e despesa mês a mês"));
    // A chart travels inside the request as an embedded PNG, so no separate upload is needed.
    EXPECT_TRUE(blocks.at(0).toObject().value("image").toString().startsWith(u"data:image/png;base64,iVBOR"));
    EXPECT_EQ(blocks.at(0).toObject().value("subtitle").toString(), u"01/12/2026 a 31/12/2026");
    EXPECT_EQ(blocks.at(1).toObject().value("tables").toArray().at(0).toObject().value("rows").toArray().size(), 6);
    // The key figures were left ticked, so their eight rows go with the two charts.
    EXPECT_EQ(body.value("kpis").toArray().size(), 8);
    // Closing the preview is what ends the export; the button is enabled again after that.
    preview->reject();
    ASSERT_TRUE(waitUntil([&] { return !panel->isExporting(); }));
    EXPECT_TRUE(panel->toolbar()->exportButton()->isEnabled());

    // Only the key figures: nothing can be exported and nothing is asked for.
    service().clearRequests();
    ASSERT_TRUE(click(panel->toolbar(), QStringLiteral("Exportar")));
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<AnalyticsExportDialog>()) != nullptr; }));
    dialog->allCharts()->click();
    // The key figures alone keep the button enabled, so the missing chart is told by a notice
    // after the click rather than by a disabled button.
    ASSERT_TRUE(dialog->generateButton()->isEnabled());
    dialog->generateButton()->click();
    ASSERT_TRUE(waitUntil([&] { return notices().contains(QStringLiteral("Nenhum gráfico pôde ser exportado.")); }));
    EXPECT_TRUE(service().requestsTo("POST", analyticsPath + "/pdf").empty());
}

// Cancelling sends nothing; without the key figures no "kpis" goes; a block of a section on its own period
// carries that period while the report keeps the global one; the blocks ticked one by one tick "Todos".
TEST_F(ResultPanelTest, TheExportCarriesEachBlocksOwnPeriodAndOnlyTheChosenFigures)
{
    FinancialResultPanel* panel = openDashboard();
    ASSERT_TRUE(panel);
    // Gives the services five days of their own, so that one block of the later report differs
    // from the global month.
    answers().answerNext(AnalyticsPeriodDialog::dialogKey,
        QVariant::fromValue(AnalyticsPeriod::custom(QDate(2026, 12, 1), QDate(2026, 12, 5))));
    QTest::mouseClick(periodButtonOf(panel->card(QStringLiteral("services"))), Qt::LeftButton);
    // Two requests are the opening one and the one for the services' new period.
    ASSERT_TRUE(waitUntil([&] { return analyticsRequests().size() == 2 && !panel->isBusy(); }));

    service().clearRequests();
    ASSERT_TRUE(click(panel->toolbar(), QStringLiteral("Exportar")));
    AnalyticsExportDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<AnalyticsExportDialog>()) != nullptr; }));
    ASSERT_TRUE(click(dialog, QStringLiteral("Cancelar")));
    // The cancelled dialog must be gone before the next one opens, or the search below could
    // return the old one.
    ASSERT_TRUE(waitUntil([] { return visibleDialog<AnalyticsExportDialog>() == nullptr; }));
    EXPECT_FALSE(panel->isExporting());
    EXPECT_TRUE(service().requestsTo("POST", analyticsPath + "/pdf").empty()) << "a cancelled export sends nothing";

    ASSERT_TRUE(click(panel->toolbar(), QStringLiteral("Exportar")));
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<AnalyticsExportDialog>()) != nullptr; }));
    dialog->allCharts()->click();
    const QStringList ids { "series", "services", "appointments", "collaborators_bars", "collaborators_lines",
        "activity_categories", "activities", "supplies_bars", "supplies_lines", "supplies_pie", "expenses_lines",
        "expenses_pie", "expenses_monthly" };
    for (const QString& id : ids)
        dialog->findChild<QCheckBox*>(QStringLiteral("analyticsExportBlock_") + id)->click();
    EXPECT_TRUE(dialog->allCharts()->isChecked()) << "every block ticked one by one";
    // With everything ticked, this click clears the blocks again before two are chosen.
    dialog->allCharts()->click();
    // The services are ticked before the series, yet the report below lists the series first: the
    // blocks follow the dashboard's order, not that of the clicks.
    dialog->findChild<QCheckBox*>(QStringLiteral("analyticsExportBlock_services"))->click();
    dialog->findChild<QCheckBox*>(QStringLiteral("analyticsExportBlock_series"))->click();
    // The key figures' line takes the tap on its trailing text as well.
    auto* trailing = dialog->kpisCheck()->parentWidget()->findChild<QLabel*>();
    ASSERT_TRUE(trailing);
    EXPECT_EQ(trailing->text(), u"números");
    QTest::mouseClick(trailing, Qt::LeftButton, {}, trailing->rect().center());
    EXPECT_FALSE(dialog->kpisCheck()->isChecked());
    ASSERT_TRUE(click(dialog, QStringLiteral("Gerar PDF")));
    DocumentPrintPreviewDialog* preview = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (preview = visibleDialog<DocumentPrintPreviewDialog>()) != nullptr; }));
    ASSERT_TRUE(waitUntil([&] { return !service().requestsTo("POST", analyticsPath + "/pdf").empty(); }));
    const QJsonObject body = service().requestsTo("POST", analyticsPath + "/pdf").front().json().toObject();
    // Leaving the figures out removes the key from the request altogether; it is not sent as an
    // empty list.
    EXPECT_FALSE(body.contains(u"kpis"));
    EXPECT_EQ(body.value("period_label").toString(), u"01/12/2026 a 31/12/2026");
    const QJsonArray blocks = body.value("blocks").toArray();
    ASSERT_EQ(blocks.size(), 2);
    EXPECT_EQ(blocks.at(0).toObject().value("title").toString(), QString::fromUtf8("Evolução no tempo"));
    EXPECT_FALSE(blocks.at(0).toObject().contains(u"tables")) << "the series have no table";
    // The block's subtitle shows its own five days, while the report's label above still shows the
    // whole month.
    EXPECT_EQ(blocks.at(1).toObject().value("subtitle").toString(), u"01/12/2026 a 05/12/2026");
    preview->reject();
    ASSERT_TRUE(waitUntil([&] { return !panel->isExporting(); }));
}

TEST_F(ResultPanelTest, TheDashboardFitsSmallWindowsInBothThemes)
{
    FinancialResultPanel* panel = openDashboard();
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->toolbar()->isWide());
    resizeWindow(1024, 700);
    settleLayouts();
    // The day labels under each line chart stand far enough apart to show whole.
    int lineCharts = 0;
    for (const QChartView* view : panel->findChildren<QChartView*>(QStringLiteral("analyticsLineChart"))) {
        const QList<QAbstractAxis*> axes = view->chart()->axes(Qt::Horizontal);
        auto* x = axes.isEmpty() ? nullptr : qobject_cast<QCategoryAxis*>(axes.first());
        // A distance needs two labels, so charts with fewer, or without a category axis, are
        // passed over.
        if (!x || x->categoriesLabels().size() < 2)
            continue;
        ++lineCharts;
        const QStringList labels = x->categoriesLabels();
        const QFontMetrics metrics(x->labelsFont());
        // This is the width in pixels of one unit on the axis. If 30 units share 600 px, a unit
        // takes 20 px and two labels 4 units apart stand 80 px from each other.
        const double perValue = view->chart()->plotArea().width() / (x->max() - x->min());
        for (qsizetype i = 1; i < labels.size(); ++i) {
            const double apart = (x->endValue(labels.at(i)) - x->endValue(labels.at(i - 1))) * perValue;
            EXPECT_GE(apart, metrics.horizontalAdvance(labels.at(i))) << labels.at(i).toStdString();
        }
    }
    EXPECT_GT(lineCharts, 0);
    grabToPng(&window(), "financial_dashboard_1024");
    // The theme changes while the dashboard is still open, and the panel is then built again by
    // leaving the tab and coming back.
    readProvider(themeModeProvider).set(ThemeMode::dark);
    screen->tabs()->setCurrentKey(QStringLiteral("receitas"));
    // From here on the old panel pointer must not be used, so the new panel is reached through the
    // screen.
    EXPECT_EQ(screen->dashboard(), nullptr) << "leaving the tab ends the panel";
    screen->tabs()->setCurrentKey(QStringLiteral("dashboard"));
    // The rebuilt panel loads its data again. Waiting for the key figures as well keeps the
    // pictures from being taken before the answer is shown.
    ASSERT_TRUE(waitUntil([&] {
        return screen->dashboard() && !screen->dashboard()->isBusy()
            && !screen->dashboard()->section(QStringLiteral("kpis")).isEmpty();
    }));
    settleLayouts();
    // The series take the dark theme's colours, light enough for its surface.
    EXPECT_EQ(analyticsPaletteColor(0), appColors().sage800);
    EXPECT_NE(analyticsPaletteColor(0).name(), QStringLiteral("#2d4438"));
    grabToPng(&window(), "financial_dashboard_dark_1024");
    resizeWindow(1366, 768);
    settleLayouts();
    grabToPng(&window(), "financial_dashboard_dark_1366");
}

TEST_F(ResultPanelTest, ANarrowToolbarCutsItsTextsWithAnEllipsis)
{
    // The toolbar is built alone, without a panel, and its two callbacks do nothing because only
    // its layout is checked.
    ResultPanelToolbarInputs inputs;
    inputs.period = AnalyticsPeriod::month(QDate(2026, 3, 10));
    inputs.onPeriodChanged = [](AnalyticsPeriod) {};
    inputs.onExport = [] {};
    ResultPanelToolbar toolbar(inputs);
    // At 300 px the toolbar takes its compact form, whose title and caption are separate labels
    // with their own object names.
    toolbar.setFixedWidth(300);
    toolbar.show();
    settleLayouts();
    ASSERT_FALSE(toolbar.isWide());
    for (const char* name : { "resultPanelCompactTitle", "resultPanelCompactCaption" }) {
        auto* label = toolbar.findChild<ElidedLabel*>(QString::fromLatin1(name));
        ASSERT_NE(label, nullptr) << name;
        EXPECT_FALSE(label->toolTip().isEmpty()) << name << ": cut, with the whole text in its tooltip";
    }
    // The narrow button still tells its purpose through the tooltip.
    EXPECT_EQ(toolbar.exportButton()->toolTip(), u"Exportar");
    grabToPng(&toolbar, "result_panel_toolbar_narrow");
}

// The period buttons of the toolbar and of a card are pills: a corner radius over half their height would leave
// their corners square.
TEST_F(ResultPanelTest, PeriodButtonsAreRoundedPills)
{
    FinancialResultPanel* panel = openDashboard();
    ASSERT_TRUE(panel);
    settleLayouts();
    const QList<QPushButton*> buttons { periodButtonOf(panel->toolbar()),
        periodButtonOf(panel->card(QStringLiteral("services"))) };
    for (const QPushButton* button : buttons) {
        ASSERT_TRUE(button);
        // The radius is read from the button's own style sheet, so the pattern depends on how that
        // sheet writes it in whole pixels.
        const QRegularExpressionMatch radius
            = QRegularExpression(QStringLiteral("border-radius: (\\d+)px")).match(button->styleSheet());
        ASSERT_TRUE(radius.hasMatch());
        // Twice the radius has to reach the height to within 2 px without passing it. A button 32
        // px high may therefore have a radius of 15 or 16.
        EXPECT_LE(radius.captured(1).toInt() * 2, button->height()) << button->text().toStdString();
        EXPECT_GE(radius.captured(1).toInt() * 2, button->height() - 2) << button->text().toStdString();
    }
}

// Dots, each in a ring of the card's colour, mark the points of a current line of up to forty; a longer line and
// every previous-period line go without.
TEST_F(ResultPanelTest, DotsMarkOnlyTheCurrentLinesOfAtMostFortyPoints)
{
    // The two counts lie on either side of the limit, 40 still with dots and 41 without.
    for (const int count : { 40, 41 }) {
        SCOPED_TRACE(count);
        QStringList labels;
        QList<double> values;
        for (int i = 0; i < count; ++i) {
            labels.append(QString::number(i + 1));
            values.append(i % 7);
        }
        // The same list serves as current and previous values, so a difference in dots comes from
        // the kind of line and not from its length or its readings.
        const AnalyticsSeries line { QStringLiteral("a"), QStringLiteral("Atendimentos"), values, values,
            analyticsPaletteColor(0), {}, false, false };
        const AnalyticsLineInputs inputs { labels, { line }, true, {}, true };
        // The chart is made without a parent, so the pointer owns it and frees it at the end of
        // each round.
        std::unique_ptr<QWidget> chart(makeAnalyticsLineChart(inputs, 300, nullptr));
        auto* view = qobject_cast<QChartView*>(chart.get());
        ASSERT_TRUE(view);
        const QList<QAbstractSeries*> drawn = view->chart()->series();
        ASSERT_EQ(drawn.size(), 2) << "the line and its previous period";
        // A series is drawn with its current line first and its previous one after it, which the
        // two indexes rely on.
        const auto* current = static_cast<QXYSeries*>(drawn.at(0));
        const auto* previous = static_cast<QXYSeries*>(drawn.at(1));
        EXPECT_EQ(current->pointsVisible(), count <= 40);
        EXPECT_EQ(!current->lightMarker().isNull(), count <= 40);
        if (count <= 40) {
            const QImage dot = current->lightMarker();
            // The marker's middle shows the line's colour, and a point two pixels below its upper
            // edge, still within the ring, shows the card's surface. A change in the marker's size
            // or ring width moves these places.
            EXPECT_EQ(QColor(dot.pixel(dot.width() / 2, dot.height() / 2)).rgb(), analyticsPaletteColor(0).rgb());
            EXPECT_EQ(QColor(dot.pixel(dot.width() / 2, 2)).rgb(), appColors().surface.rgb()) << "the ring";
        }
        EXPECT_FALSE(previous->pointsVisible());
    }
}

// The tooltip of a day lists its lines one under the other, each name written as the service gave it: the
// tooltip's label draws plain text, so the names go as they are (escaped markup would show its tags).
TEST_F(ResultPanelTest, TheLineTooltipListsItsLinesAndWritesNamesAsText)
{
    const AnalyticsSeries line { QStringLiteral("a"), QStringLiteral("<b>Limpeza</b> & peeling"), { 1, 2, 3 }, {},
        analyticsPaletteColor(0), {}, false, false };
    const AnalyticsLineInputs inputs { { QStringLiteral("01/12"), QStringLiteral("02/12"), QStringLiteral("03/12") },
        { line }, true };
    std::unique_ptr<QWidget> chart(makeAnalyticsLineChart(inputs, 300, nullptr));
    chart->show();
    auto* view = qobject_cast<QChartView*>(chart.get());
    ASSERT_TRUE(view);
    auto* series = static_cast<QXYSeries*>(view->chart()->series().first());
    // The signal is sent by hand instead of moving the mouse, so the test does not depend on where
    // the line is drawn. The place x = 1.2 lies nearest to position 1, which is "02/12" with the
    // value 2.
    Q_EMIT series->hovered(QPointF(1.2, 2), true);
    ASSERT_TRUE(waitUntil([] { return QToolTip::isVisible(); }));
    const QString tip = QToolTip::text();
    EXPECT_TRUE(tip.contains(u"02/12\n<b>Limpeza</b> & peeling: 2")) << tip.toStdString();
    const QLabel* shown = nullptr;
    // Qt offers no access to the tooltip's label, so it is found among the top-level windows by
    // the object name Qt gives it.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == u"qtooltip_label" && widget->isVisible())
            shown = qobject_cast<const QLabel*>(widget);
    }
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->textFormat(), Qt::PlainText) << "drawn as written";
    Q_EMIT series->hovered(QPointF(1.2, 2), false);
    QToolTip::hideText();

    // So does a bar's.
    const AnalyticsPairedBarsInputs barInputs { { { QStringLiteral("<i>Dra.</i> Ana"), 1, 2 } }, false,
        analyticsPaletteColor(1) };
    std::unique_ptr<QWidget> bars(makeAnalyticsPairedBars(barInputs, 300, nullptr));
    bars->show();
    auto* barView = qobject_cast<QChartView*>(bars.get());
    ASSERT_TRUE(barView);
    auto* barSeries = static_cast<QBarSeries*>(barView->chart()->series().first());
    // The arguments are the start of the hover, the index of the group within the bar set, and the
    // set itself.
    Q_EMIT barSeries->hovered(true, 0, barSeries->barSets().first());
    ASSERT_TRUE(waitUntil([] { return QToolTip::isVisible(); }));
    EXPECT_TRUE(QToolTip::text().contains(u"<i>Dra.</i> Ana\nAtual: 2")) << QToolTip::text().toStdString();
    QToolTip::hideText();
}

// Under each bar group its name takes at most two lines of 70 px, the second cut with "…", written as text.
TEST_F(ResultPanelTest, BarGroupNamesTakeTwoLinesAtMost)
{
    const AnalyticsPairedBarsInputs inputs {
        { { QStringLiteral("<i>Ana"), 1, 2 },
            { QStringLiteral("Limpeza de pele profunda com extração e máscara"), 1, 2 } },
        false, analyticsPaletteColor(1)
    };
    std::unique_ptr<QWidget> bars(makeAnalyticsPairedBars(inputs, 300, nullptr));
    auto* view = qobject_cast<QChartView*>(bars.get());
    ASSERT_TRUE(view);
    // Taking the axis through value(0) gives null instead of failing when the chart has none, and
    // the check below reports it.
    auto* axis = qobject_cast<QBarCategoryAxis*>(view->chart()->axes(Qt::Horizontal).value(0));
    ASSERT_TRUE(axis);
    const QStringList names = axis->categories();
    ASSERT_EQ(names.size(), 2);
    // Unlike the tooltip, the axis labels are drawn as markup, with a tag between the two lines. A
    // name's own angle brackets therefore have to be escaped to show as written.
    EXPECT_EQ(names.at(0).toStdString(), "&lt;i&gt;Ana");
    const QStringList lines = names.at(1).split(QStringLiteral("<br>"));
    ASSERT_EQ(lines.size(), 2) << names.at(1).toStdString();
    EXPECT_TRUE(lines.at(0).startsWith(u"Limpeza")) << lines.at(0).toStdString();
    // The last character is the single ellipsis sign, not three dots, and it counts towards the
    // width measured below.
    EXPECT_TRUE(lines.at(1).endsWith(QChar(0x2026))) << lines.at(1).toStdString();
    // The lines are measured in the font the axis draws with, since another font would give other
    // widths.
    const QFontMetrics metrics(axis->labelsFont());
    for (const QString& line : lines)
        EXPECT_LE(metrics.horizontalAdvance(line), 70) << line.toStdString();
}

// From 520 wide the card's controls sit beside its title, as wide as they need up to 60 % of the header (they
// wrap inside it), the title taking the rest; below 520 they go under the title.
TEST_F(ResultPanelTest, TheCardsControlsSitBesideTheTitleInAtMostSixtyPercent)
{
    // The widths 519 and 520 lie on either side of the limit. Eight actions at 800 are too many
    // for one row, which puts the sixty percent cap and the wrapping to use.
    const struct
    {
        int width;
        int actions;
        bool beside;
    } cases[] = {
        { 519, 1, false },
        { 520, 1, true },
        { 800, 1, true },
        { 800, 8, true },
    };
    QWidget* host = show(new QWidget);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " wide, " << c.actions << " actions");
        AnalyticsCardInputs inputs { QStringLiteral("Faturamento por procedimento e profissional"),
            QStringLiteral("Comparado ao período anterior"), AnalyticsPeriod::month(QDate(2026, 12, 1)), {} };
        for (int i = 0; i < c.actions; ++i)
            inputs.actions.append([i](QWidget* parent) -> QWidget* {
                return new QPushButton(QStringLiteral("Opção %1").arg(i + 1), parent);
            });
        auto* card = new AnalyticsCard(inputs, host);
        auto* title = card->findChild<QLabel*>(QStringLiteral("analyticsCardTitle"));
        auto* period = card->findChild<QPushButton*>(QStringLiteral("analyticsPeriodButton"));
        ASSERT_TRUE(title && period);
        QWidget* controls = period->parentWidget();
        QWidget* texts = title->parentWidget();
        // The header is the card less its border and padding.
        const auto sizeHeader = [&](int width) {
            card->setFixedWidth(width);
            card->resize(width, card->heightForWidth(width));
            settleLayouts();
        };
        card->show();
        sizeHeader(c.width + 40);
        // The first sizing is a guess of 40 px for border and padding, and this one corrects it by
        // what was measured. For a header of 520 the card starts at 560; if the header then
        // measures 526, the card goes to 554.
        sizeHeader(c.width + 40 - (controls->parentWidget()->width() - c.width));
        const int header = controls->parentWidget()->width();
        ASSERT_EQ(header, c.width);
        // Title and controls count as side by side when their upper edges are level; under the
        // title the controls start lower.
        EXPECT_EQ(controls->geometry().top() == texts->geometry().top(), c.beside);
        if (c.beside) {
            // The cap is worked out in whole pixels: 312 for a header of 520 and 480 for one of
            // 800.
            EXPECT_LE(controls->width(), header * 6 / 10);
            EXPECT_LE(controls->width(), controls->sizeHint().width()) << "no wider than its controls";
            // The 8 is the gap between the two parts, so nothing of the header's width is left
            // unused.
            EXPECT_EQ(texts->width() + 8 + controls->width(), header) << "the title takes the rest";
            if (c.actions == 1)
                EXPECT_EQ(controls->width(), controls->sizeHint().width()) << "one row, not cut";
        }
        // The card is removed before the next case, so the host holds one card at a time.
        delete card;
    }
}

// Before the first answer the key figures wait in one short box; when that first load fails, the eight figures
// show zeros and only the three daily averages have a line beneath.
TEST_F(ResultPanelTest, TheKeyFiguresWaitInABoxAndAFailedFirstLoadShowsZeros)
{
    // The failing answer is in place before the screen is shown, so it is the first load itself
    // that fails and there are no earlier figures to keep.
    service().replace("GET", analyticsPath, FakeAnswer::json(QJsonObject { { "message", "x" } }, 500));
    screen = show(new FinancialScreen());
    FinancialResultPanel* panel = screen->dashboard();
    ASSERT_TRUE(panel);
    // The box is looked for at once, without waiting, since it belongs to the drawing made before
    // an answer can come.
    const QWidget* box = findNamed<QWidget>(panel, "resultPanelKpisLoading");
    ASSERT_TRUE(box);
    // Equal minimum and maximum heights fix the box at 96 px.
    EXPECT_EQ(box->minimumHeight(), 96);
    EXPECT_EQ(box->maximumHeight(), 96);
    EXPECT_FALSE(panel->findChild<KpiCard*>());
    ASSERT_TRUE(waitUntil([&] { return panel->errorText().has_value() && !panel->isBusy(); }));
    // The end of the load and the new drawing do not fall on the same turn, so the box's
    // disappearance is awaited separately before the cards are read.
    EXPECT_TRUE(waitUntil([&] { return !findNamed<QWidget>(panel, "resultPanelKpisLoading"); }));
    const QString zero = QString::fromUtf8("R$\u00a00,00");
    // Without data the amounts become 0,00 and the counts a bare 0. No figure shows a change, so a
    // line beneath can come only from a daily average.
    const struct
    {
        const char* key;
        QString value;
        QString subtitle;
    } figures[] = { { "sales_cents", zero, {} }, { "revenue_cents", zero, zero + "/dia" },
        { "expenses_cents", zero, zero + "/dia" }, { "profit_cents", zero, {} },
        { "sales_count", QStringLiteral("0"), QStringLiteral("0/dia") }, { "ticket_cents", zero, {} },
        { "appointments_done", QStringLiteral("0"), {} }, { "plans_sold", QStringLiteral("0"), {} } };
    for (const auto& figure : figures) {
        const auto* card = panel->findChild<KpiCard*>(QStringLiteral("resultKpi_") + QLatin1String(figure.key));
        ASSERT_TRUE(card) << figure.key;
        EXPECT_EQ(card->value(), figure.value) << figure.key;
        EXPECT_EQ(card->subtitle(), figure.subtitle) << figure.key;
    }
}
