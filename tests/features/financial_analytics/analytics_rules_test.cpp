// The dashboard's rules without widgets: periods, axes, labels, tooltips, shares, the key figures and the
// PDF's tables, and the income statement's spreadsheet.

#include "features/financial/models/analytics_chart_rules.h"
#include "features/financial/models/analytics_period.h"
#include "features/financial/models/analytics_report_rules.h"
#include "features/financial/models/financial_statement.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace oravela;

namespace {

// Malformed text, or text whose top level is not an object, gives an empty object without an
// error. A typing mistake in a fixture therefore shows up as missing values in the expectations.
QJsonObject analyticsJson(const char* text) { return QJsonDocument::fromJson(QByteArray(text)).object(); }

} // namespace

TEST(AnalyticsPeriod, CoversTheDaysOfEachKind)
{
    // A span of days includes its last day: 7 days up to 5 March 2025 are 27 and 28 February and 1
    // to 5 March, and 30 days start on 4 February. A month runs to its end even when the given day
    // is earlier, so the current month on the 5th still closes on the 31st.
    const struct
    {
        const char* name;
        AnalyticsPeriod period;
        QDate first;
        QDate last;
        const char* label;
    } cases[] = {
        { "7 days", AnalyticsPeriod::days(7, QDate(2025, 3, 5)), QDate(2025, 2, 27), QDate(2025, 3, 5), "7 dias" },
        { "30 days", AnalyticsPeriod::days(30, QDate(2025, 3, 5)), QDate(2025, 2, 4), QDate(2025, 3, 5), "30 dias" },
        { "leap February", AnalyticsPeriod::month(QDate(2024, 2, 17)), QDate(2024, 2, 1), QDate(2024, 2, 29),
            "Fevereiro de 2024" },
        { "December", AnalyticsPeriod::month(QDate(2025, 12, 31)), QDate(2025, 12, 1), QDate(2025, 12, 31),
            "Dezembro de 2025" },
        { "current month", AnalyticsPeriod::currentMonth(QDate(2025, 3, 5)), QDate(2025, 3, 1), QDate(2025, 3, 31),
            "Março de 2025" },
        { "year", AnalyticsPeriod::year(2024), QDate(2024, 1, 1), QDate(2024, 12, 31), "Ano de 2024" },
        { "one day", AnalyticsPeriod::custom(QDate(2025, 3, 5), QDate(2025, 3, 5)), QDate(2025, 3, 5),
            QDate(2025, 3, 5), "05/03/25" },
        { "custom", AnalyticsPeriod::custom(QDate(2025, 3, 1), QDate(2025, 3, 9)), QDate(2025, 3, 1), QDate(2025, 3, 9),
            "01/03/25 a 09/03/25" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.period.first(), c.first);
        EXPECT_EQ(c.period.last(), c.last);
        EXPECT_EQ(c.period.shortLabel(), QString::fromUtf8(c.label));
    }
    // The long label writes both ends even for a single day, where the short label above writes
    // the day once.
    EXPECT_EQ(AnalyticsPeriod::custom(QDate(2025, 3, 5), QDate(2025, 3, 5)).longLabel(), u"05/03/2025 a 05/03/2025");
}

TEST(AnalyticsPeriod, EqualityNeedsTheSameDaysAndLabelWhileRequestsGoByDays)
{
    // Both periods cover 1 to 31 March, but one is labelled as a month and the other as a range.
    // They are therefore unequal, while their day keys match and let one request serve both.
    const AnalyticsPeriod march = AnalyticsPeriod::month(QDate(2025, 3, 5));
    const AnalyticsPeriod sameDays = AnalyticsPeriod::custom(QDate(2025, 3, 1), QDate(2025, 3, 31));
    EXPECT_EQ(sameDays, AnalyticsPeriod::custom(QDate(2025, 3, 1), QDate(2025, 3, 31)));
    EXPECT_NE(march, sameDays);
    EXPECT_EQ(march.daysKey(), sameDays.daysKey());

    // The two ranges alternate in the list, so a group has to gather sections that are not
    // neighbours. "kpis" opens the first group and "supplies" the second, then "series" joins the
    // first and "expenses" the second. Groups keep the order in which their days first appear.
    const QList<AnalyticsLoadGroup> groups = analyticsLoadGroups(
        { QStringLiteral("kpis"), QStringLiteral("supplies"), QStringLiteral("series"), QStringLiteral("expenses") },
        [&](const QString& section) {
            return (section == u"supplies" || section == u"expenses" ? sameDays
                                                                     : AnalyticsPeriod::days(7, QDate(2025, 3, 5)))
                .daysKey();
        });
    ASSERT_EQ(groups.size(), 2);
    EXPECT_EQ(groups.at(0).sections, QStringList({ "kpis", "series" }));
    EXPECT_EQ(groups.at(0).from, u"2025-02-27");
    EXPECT_EQ(groups.at(1).sections, QStringList({ "supplies", "expenses" }));
    EXPECT_EQ(groups.at(1).to, u"2025-03-31");
}

TEST(AnalyticsPeriod, TheDialogListsTwoYearsOfMonthsAndSixYears)
{
    // The list runs from the newest month back and includes the current one: 1 month of 2026, 12
    // of 2025 and 11 of 2024 make 24, which ends it at February 2024. Each date checked is the
    // first of its month, whatever day was passed in.
    const QList<QDate> months = analyticsPeriodMonths(QDate(2026, 1, 20));
    ASSERT_EQ(months.size(), 24);
    EXPECT_EQ(months.at(0), QDate(2026, 1, 1));
    EXPECT_EQ(months.at(1), QDate(2025, 12, 1));
    EXPECT_EQ(months.last(), QDate(2024, 2, 1));
    EXPECT_EQ(analyticsPeriodYears(QDate(2026, 1, 20)), QList<int>({ 2026, 2025, 2024, 2023, 2022, 2021 }));
}

TEST(AnalyticsAxis, StepsAndAxesFollowTheData)
{
    // The step is rounded up to a round number, and zero or a negative input gives 1. The inputs
    // 308.6 and 250 are a quarter of 1234.5 and of 1000, and both give the 500 that the first two
    // axes below use.
    const struct
    {
        double x;
        double step;
    } steps[]
        = { { 0, 1 }, { -3, 1 }, { 0.55, 1 }, { 6.5, 10 }, { 250, 500 }, { 308.6, 500 }, { 75, 100 }, { 2.5, 5 } };
    for (const auto& c : steps) {
        SCOPED_TRACE(c.x);
        EXPECT_DOUBLE_EQ(analyticsNiceStep(c.x), c.step);
    }
    // Expected axes are written as interval, max, min. A maximum that falls on a step moves up one
    // more, so 1000 gives 1500, whereas a minimum on a step stays, as -300 does. A fitted axis
    // leaves room on both sides: 80 to 60 with step 10 becomes 90 to 50, and 92 to 88 with step 2
    // becomes 94 to 86.
    const struct
    {
        const char* name;
        AnalyticsAxis axis;
        AnalyticsAxis expected;
    } axes[] = {
        { "1234.5", analyticsAxis(1234.5, 0), { 500, 1500, 0 } },
        { "exactly on a step", analyticsAxis(1000, 0), { 500, 1500, 0 } },
        { "7", analyticsAxis(7, 0), { 2, 8, 0 } },
        { "nothing", analyticsAxis(0, 0), { 2.5, 10, 0 } },
        { "below zero", analyticsAxis(0, -300), { 100, 100, -300 } },
        { "both sides", analyticsAxis(12500, -800), { 5000, 15000, -5000 } },
        { "fit 80..60", analyticsFitAxis(80, 60), { 10, 90, 50 } },
        { "fit a flat line", analyticsFitAxis(5, 5), { 0.5, 6, 4 } },
        { "fit small readings", analyticsFitAxis(5.4, 5.2), { 1, 7, 4 } },
        { "fit 92..88", analyticsFitAxis(92, 88), { 2, 94, 86 } },
    };
    for (const auto& c : axes) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(c.axis.interval, c.expected.interval);
        EXPECT_DOUBLE_EQ(c.axis.max, c.expected.max);
        EXPECT_DOUBLE_EQ(c.axis.min, c.expected.min);
    }
    // Values past the labels still widen the range.
    const AnalyticsSeries longer { "a", "A", { 1, 2, 900 }, {}, {}, {}, false, false };
    EXPECT_DOUBLE_EQ(analyticsLineAxis({ longer }, true, false).max, 1000);
    // A fitted axis starts from the current values; without any it starts from zero, the previous ones widening.
    const AnalyticsSeries onlyBefore { "b", "B", {}, { 50, 60 }, {}, {}, false, false };
    // With only previous values 50 and 60, the range is 0 to 60, because the zero start stays in
    // it. One step of 20 on either side gives -20 to 80.
    const AnalyticsAxis fitted = analyticsLineAxis({ onlyBefore }, false, true);
    EXPECT_DOUBLE_EQ(fitted.max, 80);
    EXPECT_DOUBLE_EQ(fitted.min, -20);
    const AnalyticsSeries both { "c", "C", { 80, 60 }, { 40 }, {}, {}, false, false };
    // The previous value 40 lies under the current 80 and 60, so the fitted range is that of 80 to
    // 40, not of 80 to 60.
    EXPECT_DOUBLE_EQ(analyticsLineAxis({ both }, false, true).min, analyticsFitAxis(80, 40).min);
}

TEST(AnalyticsAxis, BottomLabelsStayAboutNine)
{
    // The four cases agree with the count divided by 8 and rounded up: 8 gives 1, 9 and 12 give 2,
    // and 30 gives 4. One value more than eight therefore halves the labels at once.
    const struct
    {
        int count;
        QList<int> shown;
    } cases[] = {
        { 8, { 0, 1, 2, 3, 4, 5, 6, 7 } },
        { 9, { 0, 2, 4, 6, 8 } },
        { 12, { 0, 2, 4, 6, 8, 10 } },
        { 30, { 0, 4, 8, 12, 16, 20, 24, 28 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        QStringList labels;
        for (int i = 0; i < c.count; ++i)
            labels.append(QString::number(i));
        const int interval = analyticsLabelInterval(c.count);
        QList<int> shown;
        // The loop also asks for the positions just before the first label and just after the
        // last. Neither is in the expected lists, so a position outside the labels must give no
        // text.
        for (int i = -1; i <= c.count; ++i) {
            if (analyticsBottomLabel(labels, i, interval))
                shown.append(i);
        }
        EXPECT_EQ(shown, c.shown);
    }
}

// A narrow chart spaces its day labels wider rather than cutting them: 31 days of 44 px labels.
TEST(AnalyticsAxis, BottomLabelsSpreadOutUntilTheyFitThePlot)
{
    // The gaps between labels decide, not the labels: 31 days have 30 gaps, so 30 * 44 / 250 = 5.3
    // goes up to 6, and 8 days in 200 px give 7 * 44 / 200 = 1.5, so 2. At 40 px the sum would be
    // 33, which is held at 30. The width can only widen the interval the count already asks for.
    const struct
    {
        qsizetype count;
        int plotWidth;
        int interval;
    } cases[] = {
        { 31, 900, 4 }, // about nine labels fit already
        { 31, 390, 4 }, // 30 * 44 / 390 = 3.4
        { 31, 250, 6 }, { 31, 40, 30 }, // never past the last position
        { 8, 200, 2 }, { 1, 100, 1 }, { 31, 0, 4 }, // not laid out yet
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plotWidth);
        EXPECT_EQ(analyticsLabelIntervalFor(c.count, 44, c.plotWidth), c.interval);
    }
}

// The curve goes through every value and, between two, never past either: two zeros keep it at zero, a peak is
// its highest point.
TEST(AnalyticsCurve, PassesThroughTheValuesAndNeverSwingsPastThem)
{
    const QList<QList<double>> cases { { 0, 0, 5, 0, 0 }, { 1, 2, 3, 4 }, { 3, 1, 4, 1, 5, 9, 2, 6 }, { 2, 2, 2 },
        { 7, -3, 7 }, { 4, 1 }, { 5 }, {} };
    for (const QList<double>& values : cases) {
        SCOPED_TRACE(values.size());
        const QList<QPointF> curve = analyticsCurvePoints(values, 8);
        // Below three values there is nothing to bend, so the curve holds the values alone.
        // Otherwise a gap has 8 steps: five values give 4 * 8 + 1 = 33 points, and value i sits at
        // index i * 8.
        const qsizetype steps = values.size() < 3 ? 1 : 8;
        ASSERT_EQ(curve.size(), values.isEmpty() ? 0 : (values.size() - 1) * steps + 1);
        for (qsizetype i = 0; i < values.size(); ++i) {
            EXPECT_DOUBLE_EQ(curve.at(i * steps).x(), double(i));
            EXPECT_DOUBLE_EQ(curve.at(i * steps).y(), values.at(i));
        }
        for (const QPointF& point : curve) {
            // The whole part of x names the gap a point lies in. The last point, at x = size - 1,
            // would name a gap that does not exist and is counted in the one before it. With a
            // single value the gap is 0, and the fallback in value() makes that value both its low
            // and its high end.
            const auto segment = std::min<qsizetype>(qsizetype(point.x()), std::max<qsizetype>(values.size() - 2, 0));
            const double low = std::min(values.at(segment), values.value(segment + 1, values.at(segment)));
            const double high = std::max(values.at(segment), values.value(segment + 1, values.at(segment)));
            // The small margin lets rounding in the curve's arithmetic pass, while a real swing
            // beyond the two values still fails.
            EXPECT_GE(point.y(), low - 1e-9) << point.x();
            EXPECT_LE(point.y(), high + 1e-9) << point.x();
        }
    }
    // A curve, not straight segments: half-way from 1 to 4, after a gentler rise, it is still below the chord.
    EXPECT_LT(analyticsCurvePoints({ 0, 1, 4 }, 8).at(12).y(), 2.5);
}

TEST(AnalyticsTooltip, ListsTheFiveHighestWithTheDayAboveAndTheRestCounted)
{
    QList<AnalyticsSeries> series;
    QList<AnalyticsTouchedPoint> points;
    for (int i = 0; i < 7; ++i) {
        series.append({ QString::number(i), QStringLiteral("L%1").arg(i), { double(i) }, {}, {}, {}, i == 0, false });
        points.append({ i, 0, double(i == 0 ? 1234.5 : i) });
    }
    // The answer keeps one text per touched point, in the order given, so a line that is left out
    // becomes an empty string rather than shortening the list. The first text also carries the day
    // above and the count of lines left out below.
    const QStringList items = analyticsTooltipItems(points, analyticsDrawnLines(series, false), { "01/12" });
    ASSERT_EQ(items.size(), 7);
    // The highest five are lines 0 (1234.5), 6, 5, 4 and 3; lines 1 and 2 are left out.
    EXPECT_EQ(items.at(0), QString::fromUtf8("01/12\nL0: R$\u00a01.234,50\n+2"));
    EXPECT_EQ(items.at(1), QString());
    EXPECT_EQ(items.at(2), QString());
    EXPECT_EQ(items.at(3), u"L3: 3");

    const AnalyticsSeries withPrevious { "p", "Receita", { 1 }, { 2.5 }, {}, {}, false, false };
    // With the previous period switched on, one series becomes two drawn lines, its own at index 0
    // and the previous one at index 1. The touched points below refer to those indexes.
    const QList<AnalyticsDrawnLine> drawn = analyticsDrawnLines({ withPrevious }, true);
    ASSERT_EQ(drawn.size(), 2);
    const QStringList two = analyticsTooltipItems({ { 0, 0, 1 }, { 1, 0, 2.5 } }, drawn, { "01/12" });
    EXPECT_EQ(two.at(0), u"01/12\nReceita: 1") << "the header goes with the first line drawn, not the highest";
    EXPECT_EQ(two.at(1), u"Receita (anterior): 2,5");
}

TEST(AnalyticsNumbers, AxisAndValueTextsArePtBr)
{
    // The axis text is shortened to one decimal with "mil" or "mi" and has a plain space after the
    // currency sign. The exact text groups the thousands, uses a non-breaking space and keeps at
    // most three decimals when it is not money: 1234.5678 gives "1,2 mil" and "1.234,568".
    const struct
    {
        bool money;
        double value;
        const char* axis;
        const char* exact;
    } cases[] = {
        { false, 0, "0", "0" },
        { false, 2.5, "2,5", "2,5" },
        { false, 500, "500", "500" },
        { false, 1500, "1,5 mil", "1.500" },
        { false, 15000, "15 mil", "15.000" },
        { false, 2000000, "2 mi", "2.000.000" },
        { true, 1500, "R$ 1,5 mil", "R$\u00a01.500,00" },
        { true, -5000, "-R$ 5 mil", "-R$\u00a05.000,00" },
        { false, 1234.5678, "1,2 mil", "1.234,568" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.axis);
        EXPECT_EQ(analyticsAxisText(c.money, c.value), QString::fromUtf8(c.axis));
        EXPECT_EQ(analyticsValueText(c.money, c.value), QString::fromUtf8(c.exact));
    }
}

TEST(AnalyticsNumbers, ChangesAndShares)
{
    // In the label the arrow stands for the sign, so -4 is written without a minus; the signed
    // text keeps it. Zero counts as a rise in both, and a decimal of zero is dropped.
    const struct
    {
        double percent;
        const char* label;
        const char* signedText;
    } deltas[] = { { 12.345, "▲ 12,3%", "+12,3%" }, { -4, "▼ 4%", "-4%" }, { 0, "▲ 0%", "+0%" },
        { 1234.5, "▲ 1.234,5%", "+1.234,5%" }, { -4.2, "▼ 4,2%", "-4,2%" } };
    for (const auto& c : deltas) {
        SCOPED_TRACE(c.percent);
        EXPECT_EQ(analyticsDeltaLabel(c.percent), QString::fromUtf8(c.label));
        EXPECT_EQ(analyticsSignedPercent(c.percent), QString::fromUtf8(c.signedText));
    }
    QStringList titles;
    // A slice without a title is noted as "-". A share of 5 % gets none and 6 % does, and a total
    // of zero gives none as well, since no share can be worked out from it.
    for (double value : { 50.0, 30.0, 15.0, 5.0 })
        titles.append(analyticsSliceTitle(value, 100).value_or(QStringLiteral("-")));
    EXPECT_EQ(titles, QStringList({ "50%", "30%", "15%", "-" }));
    EXPECT_EQ(analyticsSliceTitle(6, 100), QStringLiteral("6%"));
    EXPECT_FALSE(analyticsSliceTitle(0, 0));
    // The palette has ten colours and starts over at the eleventh, so index 10 repeats index 0.
    EXPECT_EQ(analyticsPaletteColor(10), analyticsPaletteColor(0));
    // These are the light theme's colours. The palette follows the theme, so the comparison holds
    // only while the light one is in force.
    const QStringList light { "#2d4438", "#a07539", "#5a7a9b", "#c45c4c", "#5a8b6c", "#1e4d6b", "#5a7969", "#c79a5e",
        "#2e6d8f", "#3d4644" };
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(analyticsPaletteColor(i).name(), light.at(i)) << i;
}

TEST(AnalyticsKpis, FiguresShowTheirChangeAsGoodOrBad)
{
    const QJsonObject cards = analyticsJson(R"({"expenses_cents":{"value":123456,"delta_percent":5},
        "revenue_cents":{"value":1999.7,"delta_percent":-5},"revenue_daily_cents":{"value":999.5},
        "sales_count":{"value":3},"sales_daily_count":{"value":0.5}})");
    // The figures are picked by position, so this list's order matters here: 1 is revenue, 2 is
    // expenses and 4 is the count of sales.
    const QList<AnalyticsKpi> kpis = analyticsKpis();
    const AnalyticsKpiView revenue = analyticsKpiView(cards, kpis.at(1));
    EXPECT_EQ(revenue.value, QString::fromUtf8("R$\u00a020,00")) << "a fraction of a cent goes to the nearest cent";
    EXPECT_EQ(revenue.subtitle, QString::fromUtf8("▼ 5% · R$\u00a010,00/dia"));
    EXPECT_EQ(revenue.good, false);
    const AnalyticsKpiView expenses = analyticsKpiView(cards, kpis.at(2));
    // The fixture has no daily expenses, yet the daily part is still written, with a zero amount.
    // Only the change is dropped when its value is missing.
    EXPECT_EQ(expenses.subtitle, QString::fromUtf8("▲ 5% · R$\u00a00,00/dia"));
    EXPECT_EQ(expenses.good, false) << "more expenses is bad";
    const AnalyticsKpiView count = analyticsKpiView(cards, kpis.at(4));
    EXPECT_EQ(count.subtitle, u"0,5/dia");
    EXPECT_FALSE(count.good);
    EXPECT_EQ(analyticsKpiView({}, kpis.at(0)).subtitle, QString());

    // Without a "cards" object there are no rows at all. With one there are eight, including those
    // for figures the fixture lacks.
    EXPECT_TRUE(analyticsKpiRows({}).isEmpty());
    const QJsonArray rows = analyticsKpiRows(QJsonObject { { "cards", cards } });
    ASSERT_EQ(rows.size(), 8);
    EXPECT_EQ(rows.at(2).toObject(),
        QJsonObject(
            { { "label", "Despesa" }, { "value", QString::fromUtf8("R$\u00a01.234,56") }, { "delta", "+5%" } }));
    EXPECT_FALSE(rows.at(0).toObject().contains("delta"));
    EXPECT_EQ(rows.at(1).toObject().value("value").toString(), QString::fromUtf8("R$\u00a020,00"));
}

TEST(AnalyticsTables, DetailTablesSpellOutEachChart)
{
    const QJsonObject collaborators = analyticsJson(R"({"details":[
        {"name":"Ana","value_cents":15000,"previous_value_cents":10000,"count":2,
         "sales":[{"date":"2026-12-10","kind":"Plano","patient":"Bia","description":"Pacote","value_cents":15000},
                  {"date":"ontem","kind":"Avulso","description":"Consulta","value_cents":0}]},
        {"name":"Caio","value_cents":0,"previous_value_cents":2000,"count":0,"sales":[]}]})");
    // The footer adds up both people: 15000 + 0 cents now and 10000 + 2000 before give 150,00 and
    // 120,00, so the change is +30,00.
    const QJsonArray tables = analyticsDetailTables(QStringLiteral("collaborators_bars"), collaborators);
    ASSERT_EQ(tables.size(), 2) << "the summary and Ana's sales; Caio has none";
    const QJsonObject summary = tables.at(0).toObject();
    EXPECT_EQ(summary.value("title").toString(), u"Resumo por colaborador (anterior: período anterior)");
    EXPECT_EQ(summary.value("footer").toArray().toVariantList(),
        QVariantList({ "Total", "2", QString::fromUtf8("R$\u00a0150,00"), QString::fromUtf8("R$\u00a0120,00"),
            QString::fromUtf8("+R$\u00a030,00") }));
    EXPECT_EQ(summary.value("rows").toArray().at(1).toArray().at(4).toString(), QString::fromUtf8("-R$\u00a020,00"));
    const QJsonObject sales = tables.at(1).toObject();
    EXPECT_EQ(
        sales.value("align").toArray().toVariantList(), QVariantList({ "left", "left", "left", "left", "right" }));
    EXPECT_EQ(sales.value("rows").toArray().at(0).toArray().at(0).toString(), u"10/12/2026");
    // A date that cannot be read as one is written as it came, where a valid one is turned into
    // day, month and year.
    EXPECT_EQ(sales.value("rows").toArray().at(1).toArray().at(0).toString(), u"ontem");

    const QJsonArray slices = analyticsDetailTables(
        QStringLiteral("activities"), analyticsJson(R"({"slices":[{"name":"A","amount_cents":0,"count":1}]})"));
    EXPECT_EQ(slices.at(0).toObject().value("rows").toArray().at(0).toArray().at(3).toString(), QString())
        << "a total of 0";
    const QJsonArray lines = analyticsDetailTables(QStringLiteral("expenses_lines"),
        analyticsJson(
            R"({"series":[{"label":"Pessoal","values":[100,200],"children":[{"label":"Salários","values":[50]}]}]})"));
    // A child line follows its parent in the same table, and three leading spaces mark it as a
    // child.
    const QJsonArray rows = lines.at(0).toObject().value("rows").toArray();
    EXPECT_EQ(rows.at(1).toArray().at(0).toString(), QString::fromUtf8("   Salários"));
    EXPECT_FALSE(lines.at(0).toObject().contains("footer"));
    EXPECT_TRUE(
        analyticsDetailTables(QStringLiteral("series"), analyticsJson(R"({"series":[{"label":"x"}]})")).isEmpty());
    EXPECT_TRUE(analyticsDetailTables(QStringLiteral("services"), {}).isEmpty());
}

TEST(IncomeStatementSheet, EmptyStatementGivesEveryFixedLine)
{
    // Cells are parted by semicolons and lines by a carriage return and line feed, with no line
    // end after the last. A missing period still leaves its "a" between two blanks, and the margin
    // goes in the percent column rather than the amount column.
    const QString expected
        = QString::fromUtf8("Período; a \r\n\r\nBloco;Categoria;Categoria mãe;Valor (R$);% do bloco\r\n"
                            "Receitas;Total;;0,00;\r\nDespesas;Total;;0,00;\r\n"
                            "Investimentos;Total;;0,00;\r\n\r\nResultado líquido;;;0,00;\r\n"
                            "Margem líquida;;;;0,0");
    EXPECT_EQ(dreCsv({}), expected);
    const QByteArray bytes = dreCsvBytes({});
    // The bytes open with the UTF-8 mark, by which spreadsheet programs recognise the encoding and
    // read the accents correctly.
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_FALSE(bytes.endsWith("\n"));
}

TEST(IncomeStatementSheet, CellsAreQuotedAndAmountsStayNumbers)
{
    const QJsonObject dre = analyticsJson(R"({"period":{"from":"2025-01-01","to":"2025-01-31"},
        "revenue":{"total_cents":1999.7,"categories":[{"name":"a;b","parent_name":"Diz \"oi\"","amount_cents":1999.7,"percent":12.26},
                                                     {"name":"x\ry","total_cents":-8000}]},
        "expenses":{"categories":[{"name":"Ignorada"}],"total_cents":1,"operating_categories":[{"name":"=cmd","amount_cents":-0.4}],
                    "operating_total_cents":-0.4},
        "result":{"gross_profit_cents":-8000,"gross_margin_percent":-0.04}})");
    // Splitting on the two-character line end leaves the lone carriage return inside the category
    // "x\ry" where it is, so the indexes below stay right.
    const QStringList lines = dreCsv(dre).split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines.at(0), QString::fromUtf8("Período;2025-01-01 a 2025-01-31"));
    EXPECT_EQ(lines.at(3), u"Receitas;Total;;20,00;") << "a total is rounded";
    // A cell holding a semicolon or a quote is put in quotes and its inner quotes are doubled. The
    // 1999.7 cents are cut to 19,99 here, while the same amount as the block's total is rounded to
    // 20,00.
    EXPECT_EQ(lines.at(4), u"Receitas;\"a;b\";\"Diz \"\"oi\"\"\";19,99;12,3") << "a category's cents are cut";
    // This category has no "amount_cents", so its "total_cents" is used, and a missing percent is
    // written as 0,0.
    EXPECT_EQ(lines.at(5), u"Receitas;\"x\ry\";;-80,00;0,0");
    EXPECT_EQ(lines.at(6), u"Despesas;Total;;0,00;") << "no -0,00";
    // The operating list takes the place of the plain categories, so "Ignorada" and the total of 1
    // do not appear. The leading apostrophe makes a spreadsheet take the name as text, not as a
    // formula.
    EXPECT_EQ(lines.at(7), u"Despesas;'=cmd;;0,00;0,0");
    EXPECT_EQ(lines.at(10), QString::fromUtf8("Resultado líquido;;;-80,00;"));
    EXPECT_EQ(lines.at(11), QString::fromUtf8("Margem líquida;;;;0,0"));
    const QJsonObject plain
        = analyticsJson(R"({"expenses":{"categories":[{"name":"Luz","amount_cents":500}],"total_cents":500}})");
    // Without the operating keys the plain categories and their total are used.
    EXPECT_TRUE(dreCsv(plain).contains(u"Despesas;Luz;;5,00;0,0"));
}
