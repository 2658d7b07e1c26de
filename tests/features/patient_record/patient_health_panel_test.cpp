// The record's health tab against the development service: the growth chart of a child, the vitals of
// an adult with BMI, the shared phone data with its period and metric, and a slower answer for an
// earlier metric that must not win.

#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/theme/state/theme_mode_notifier.h"
#include "core/widgets/data/kpi_card.h"
#include "core/widgets/navigation/app_segmented_bar.h"
#include "core/widgets/page/empty_state.h"
#include "features/patient_record/widgets/patient_growth_chart.h"
#include "features/patient_record/widgets/patient_health_panel.h"
#include "features/patient_record/widgets/patient_record_vitals_card.h"

#include "keyboard_focus.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QChart>
#include <QChartView>
#include <QJsonArray>
#include <QLabel>
#include <QLineSeries>
#include <QPointer>
#include <QValueAxis>

using namespace oravela;
using namespace oravela::tests;
using namespace std::chrono_literals;

namespace {

// Each test begins with the base fixture's setup and a 1200 by 1000 window. open() then calls
// session(), shows a panel for one patient id and hands it back once it has loaded. A service
// answer replaced before open() therefore shapes the first load, while one replaced afterwards
// reaches the panel only through a later request.
class PatientHealthPanelTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        // The base setup comes first, since the window resized on the next line belongs to the
        // base fixture.
        ScreenTest::SetUp();
        resizeWindow(1200, 1000);
    }

    PatientHealthPanel* open(const QString& id)
    {
        session();
        auto* panel = show(new PatientHealthPanel(id));
        // The vitals card inside the panel has a load state of its own, so both must hold a value
        // before a test reads either. The card is looked up only after the panel has a value,
        // because the result of the lookup is dereferenced at once. This is an EXPECT since
        // gtest's ASSERT macros need a function returning void, so after a timeout the test still
        // goes on with the panel.
        EXPECT_TRUE(waitUntil([panel] {
            return panel->state().hasValue()
                && panel->findChild<PatientRecordVitalsCard*>(QStringLiteral("patientRecordVitalsCard"))
                       ->state()
                       .hasValue()
                && !panel->state().isLoading();
        }));
        return panel;
    }

    static QString labelText(QWidget* root, const char* name)
    {
        // A missing label gives a null string. A comparison with the expected text then fails as a
        // plain mismatch, and a waitUntil can poll for a label that has not been drawn yet.
        auto* label = root->findChild<QLabel*>(QLatin1String(name));
        return label ? label->text() : QString();
    }
};

} // namespace

TEST_F(PatientHealthPanelTest, AChildOpensOnTheGrowthChartAndKeepsTheChosenIndicator)
{
    PatientHealthPanel* panel = open(QStringLiteral("34"));
    PatientRecordVitalsCard* vitals
        = panel->findChild<PatientRecordVitalsCard*>(QStringLiteral("patientRecordVitalsCard"));
    // Nothing has been clicked so far, so "growth" is the card's own first choice for this
    // patient.
    EXPECT_EQ(vitals->choice(), u"growth");
    EXPECT_TRUE(shows(vitals, QStringLiteral("Crescimento")));
    PatientGrowthChart* chart = vitals->findChild<PatientGrowthChart*>(QStringLiteral("patientGrowthChart"));
    ASSERT_TRUE(chart);
    EXPECT_EQ(chart->indicator(), u"weight");
    // The full sentence is compared, so the value with its decimal comma, the age in years and
    // months, the percentile and the band must all be right together.
    EXPECT_EQ(
        labelText(chart, "growthSummary"), u"Último: 24,8 kg aos 7 anos e 6 meses · percentil 64, adequado (OMS)");
    // The band comes from the service: shown as written, never read as markup.
    EXPECT_EQ(chart->findChild<QLabel*>(QStringLiteral("growthSummary"))->textFormat(), Qt::PlainText);
    const QList<QAbstractSeries*> series
        = chart->findChild<QChartView*>(QStringLiteral("patientGrowthChartView"))->chart()->series();
    EXPECT_EQ(series.size(), 6) << "five reference curves and the child's line";
    // The child's line is the last series, after the five reference curves, and the cast does not
    // check the type, so it leans on that order. The 6 here counts measured points and has nothing
    // to do with the 6 series above.
    EXPECT_EQ(static_cast<QLineSeries*>(series.last())->count(), 6);
    // The value labels are whole numbers: each stands on a whole tick, so none reads a rounded value.
    const auto* values = qobject_cast<QValueAxis*>(
        chart->findChild<QChartView*>(QStringLiteral("patientGrowthChartView"))->chart()->axes(Qt::Vertical).first());
    ASSERT_TRUE(values);
    // With dynamic ticks Qt places them at the anchor plus multiples of the interval, so a whole
    // anchor and a whole interval make whole ticks: anchor 10 with interval 5 gives 10, 15, 20. A
    // fixed tick count would divide the range instead and could land on fractions.
    EXPECT_EQ(values->tickType(), QValueAxis::TicksDynamic);
    EXPECT_EQ(values->tickAnchor(), std::floor(values->tickAnchor()));
    EXPECT_EQ(values->tickInterval(), std::floor(values->tickInterval()));
    // Zero equals its own floor and would pass the check above, so the lower bound is tested
    // apart.
    EXPECT_GE(values->tickInterval(), 1);
    grabToPng(&window(), "patient_record_growth_light");

    EXPECT_NE(chart->findChild<QWidget*>(QStringLiteral("growthIndicatorChips")), nullptr)
        << "the measured indicators as a row of chips";
    // The chip carries the Portuguese name while indicator() answers with the key, so "Altura" is
    // expected back as "length".
    ASSERT_TRUE(click(chart, QStringLiteral("Altura")));
    EXPECT_EQ(chart->indicator(), u"length");
    EXPECT_TRUE(labelText(chart, "growthSummary").startsWith(u"Último: 125,6 cm"));
    // From this reload on, the chart is looked up again instead of using the earlier pointer, so
    // the test holds whether the card keeps its chart or builds a new one.
    vitals->load();
    ASSERT_TRUE(waitUntil([&] { return !vitals->state().isLoading(); }));
    EXPECT_EQ(vitals->findChild<PatientGrowthChart*>(QStringLiteral("patientGrowthChart"))->indicator(), u"length")
        << "a reload keeps the user's indicator";
    // No wait follows the switch: the colours are read straight away, so the chart must be
    // recoloured by the time set() returns.
    readProvider(themeModeProvider).set(ThemeMode::dark);
    const QChart* dark = vitals->findChild<PatientGrowthChart*>(QStringLiteral("patientGrowthChart"))
                             ->findChild<QChartView*>(QStringLiteral("patientGrowthChartView"))
                             ->chart();
    EXPECT_EQ(dark->axes().first()->labelsColor(), AppColorsExt::dark().inkMuted) << "the chart follows the theme";
    EXPECT_EQ(static_cast<QLineSeries*>(dark->series().last())->pen().color(), AppColorsExt::dark().sage600);
    grabToPng(&window(), "patient_record_growth_dark");
}

TEST_F(PatientHealthPanelTest, AnAdultShowsWeightWithBmiAndTheSharedPhoneData)
{
    PatientHealthPanel* panel = open(QStringLiteral("1"));
    PatientRecordVitalsCard* vitals
        = panel->findChild<PatientRecordVitalsCard*>(QStringLiteral("patientRecordVitalsCard"));
    // Only the words up to the date are compared, which keeps the test free of the dates in the
    // development data.
    EXPECT_TRUE(labelText(vitals, "vitalsSummary").startsWith(u"Último: 72,5 kg em "));
    // The difference is taken from an earlier reading: 72,5 kg now and 1,6 kg less means that one
    // was 74,1 kg.
    EXPECT_TRUE(labelText(vitals, "vitalsSummary").contains(u"1,6 kg a menos que em "));
    // The index is weight over height squared: 72,5 / (1,62 × 1,62) = 72,5 / 2,6244, about 27,62,
    // shown as 27,6. That lies between 25 and 30, hence "sobrepeso".
    EXPECT_TRUE(shows(vitals, QStringLiteral("IMC 27,6 (sobrepeso) com altura 1,62 m")));
    ASSERT_TRUE(click(vitals, QStringLiteral("PA")));
    EXPECT_TRUE(labelText(vitals, "vitalsSummary").startsWith(u"Última: 124/80 mmHg em "));

    // No metric or period has been chosen yet, so the latest request shows the panel's defaults:
    // steps over 30 days.
    EXPECT_EQ(service().requestsTo("GET", "/v1/patients/1/health").back().query.toString(), u"type=steps&days=30");
    // Cards are found by the metric's key in their object name. A card that is not there reads as
    // a null string and fails the comparison without a crash.
    const auto metric = [panel](const char* key) {
        auto* card = panel->findChild<KpiCard*>(QStringLiteral("healthMetric_") + QLatin1String(key));
        return card ? card->value() : QString();
    };
    EXPECT_EQ(metric("steps"), u"5.234 passos");
    // 6h52 stands for 412 minutes: six full hours make 360, and 52 are left over.
    EXPECT_EQ(metric("sleep"), u"6h52") << "minutes read as hours";
    EXPECT_EQ(metric("weight"), u"72.4 kg");
    EXPECT_EQ(labelText(panel, "healthChartTitle"), u"Passos · últimos 30 dias");
    grabToPng(&window(), "patient_record_health_light");

    // The count is taken before the click because isLoading() alone could still be false from the
    // previous load. The wait below asks for a request beyond this count and for the loading to be
    // over, so the title is read from the new answer.
    const size_t asked = service().requestsTo("GET", "/v1/patients/1/health").size();
    ASSERT_TRUE(click(panel, QStringLiteral("90 d")));
    ASSERT_TRUE(waitUntil([&] {
        return service().requestsTo("GET", "/v1/patients/1/health").size() > asked && !panel->state().isLoading();
    }));
    EXPECT_EQ(labelText(panel, "healthChartTitle"), u"Passos · últimos 90 dias");
    EXPECT_EQ(service().requestsTo("GET", "/v1/patients/1/health").back().query.toString(), u"type=steps&days=90");
    readProvider(themeModeProvider).set(ThemeMode::dark);
    // findChildren searches the whole tree below the panel, and the vitals card names its chart
    // "recordLineChart" too. The loop does not tell the charts apart, so it accepts either of the
    // two line colours, both from the dark set.
    for (const auto* view : panel->findChildren<QChartView*>(QStringLiteral("recordLineChart"))) {
        EXPECT_EQ(view->chart()->axes().first()->labelsColor(), AppColorsExt::dark().inkMuted);
        const QColor pen = static_cast<QLineSeries*>(view->chart()->series().first())->pen().color();
        EXPECT_TRUE(pen == AppColorsExt::dark().sage600 || pen == AppColorsExt::dark().danger)
            << pen.name().toStdString();
    }
    grabToPng(&window(), "patient_record_health_dark");
}

// A metric's name is the service's text: the chart's title shows it as sent, never as markup.
TEST_F(PatientHealthPanelTest, TheChartTitleShowsTheMetricsNameAsSent)
{
    // The answer is replaced before open() so that the first load already gets it. Its maps are
    // keyed by the requested type, and a request without one falls back to "steps", which keeps
    // the key from being empty.
    service().replace("GET", "/v1/patients/1/health", [](const RecordedRequest& request) {
        const QString type = request.queryValue(QStringLiteral("type"));
        const QString key = type.isEmpty() ? QStringLiteral("steps") : type;
        return FakeAnswer::json(QJsonObject { { "latest", QJsonObject { { key, QJsonObject { { "value", 1 } } } } },
            { "types", QJsonObject { { key, QJsonObject { { "label", "<b>Passos</b>" } } } } },
            { "series", QJsonArray() } });
    });
    PatientHealthPanel* panel = open(QStringLiteral("1"));
    panel->chooseMetric(QStringLiteral("steps"));
    ASSERT_TRUE(waitUntil([&] { return labelText(panel, "healthChartTitle") == u"<b>Passos</b> · últimos 30 dias"; }));
    // text() returns the same string whether a label draws it plain or as rich text, so the
    // title's comparison above cannot tell the two apart and the labels are checked separately.
    EXPECT_TRUE(labelsDrawingOutsideMarkup().isEmpty());
}

TEST_F(PatientHealthPanelTest, OnlyTheNewestMetricIsCharted)
{
    PatientHealthPanel* panel = open(QStringLiteral("1"));
    // Replaced after open(), so the normal first load is over and only the two choices below meet
    // this answer. Each reply uses its own type as the label, which lets the title reveal whose
    // answer is charted.
    service().replace("GET", "/v1/patients/1/health", [](const RecordedRequest& request) {
        const QString type = request.queryValue(QStringLiteral("type"));
        QJsonObject reply { { "latest", QJsonObject { { type, QJsonObject { { "value", 1 } } } } },
            { "types", QJsonObject { { type, QJsonObject { { "label", type } } } } }, { "series", QJsonArray() } };
        FakeAnswer answer = FakeAnswer::json(reply);
        // Holding back heart_rate for 2500 ms turns the order around: it is asked first and
        // answered last, after sleep.
        return type == u"heart_rate" ? answer.after(2500ms) : answer;
    });
    panel->chooseMetric(QStringLiteral("heart_rate"));
    panel->chooseMetric(QStringLiteral("sleep"));
    ASSERT_TRUE(waitUntil([&] { return labelText(panel, "healthChartTitle") == u"sleep · últimos 30 dias"; }));
    // The wait is meant to run out. Its 3500 ms outlast the 2500 ms delay by a second, so the late
    // answer has time to arrive and would be caught if it replaced the title.
    EXPECT_FALSE(waitUntil([&] { return labelText(panel, "healthChartTitle").startsWith(u"heart_rate"); }, 3500ms));
    // The reply has a latest value but no points in its series, so the text speaks of the period
    // and not of a patient who shared nothing.
    EXPECT_TRUE(shows(panel, QStringLiteral("Sem registros desse tipo no período.")));
}

TEST_F(PatientHealthPanelTest, EachSharedMetricWearsItsIconAndNothingSharedShowsTheHeartMonitor)
{
    PatientHealthPanel* panel = open(QStringLiteral("1"));
    service().replace("GET", "/v1/patients/1/health", [](const RecordedRequest& request) {
        // Only a request for steps gets shared values. Any other type gets an empty "latest",
        // which the choice of heart_rate further down uses to reach the empty state.
        const bool shared = request.queryValue(QStringLiteral("type")) == u"steps";
        const QJsonObject latest { { "steps", QJsonObject { { "value", 10 } } },
            { "sleep", QJsonObject { { "value", 400 }, { "unit", "min" } } },
            { "blood_pressure_diastolic", QJsonObject { { "value", 80 } } },
            { "stand_hours", QJsonObject { { "value", 3 } } } };
        return FakeAnswer::json(QJsonObject { { "latest", shared ? latest : QJsonObject() }, { "types", QJsonObject() },
            { "series", QJsonArray { QJsonObject { { "date", "2024-04-02" }, { "value", 5 } } } } });
    });
    // The panel loaded before the answer was replaced, so it has to ask again to see the four
    // metrics.
    panel->load();
    ASSERT_TRUE(waitUntil([panel] { return panel->findChild<KpiCard*>(QStringLiteral("healthMetric_stand_hours")); }));
    const struct
    {
        const char* metric;
        const char* icon;
    } cases[] = { { "steps", "directions_walk" }, { "sleep", "nightlight_outlined" },
        { "blood_pressure_diastolic", "speed" }, { "stand_hours", "favorite_border" } };
    for (const auto& c : cases)
        EXPECT_EQ(panel->findChild<KpiCard*>(QStringLiteral("healthMetric_") + QLatin1String(c.metric))->iconName(),
            QLatin1String(c.icon))
            << c.metric;

    panel->chooseMetric(QStringLiteral("heart_rate"));
    ASSERT_TRUE(waitUntil([panel] { return panel->findChild<EmptyState*>(); }));
    EXPECT_EQ(panel->findChild<EmptyState*>()->iconName(), u"monitor_heart_outlined");
    EXPECT_TRUE(shows(panel, QStringLiteral("O paciente ainda não compartilhou dados de saúde.")))
        << "points in the series do not count as shared data";
}

// More than three choices wrap as chips under the title in a card narrower than 520 px of header, and stand as one
// segmented row beside it from there; three choices keep the row at any width.
TEST_F(PatientHealthPanelTest, ManyVitalsChoicesWrapAsChipsOnANarrowCard)
{
    const QJsonArray one { QJsonObject { { "date", "2024-04-02" }, { "value", 5 } } };
    const QJsonArray none;
    // Weight, pain and HbA1c have one point each and the other four lists are empty. The test
    // clicks HbA1c and pain because it reads the line's colour, which needs a series on the chart.
    service().replace("GET", "/v1/patients/1/record-vitals",
        FakeAnswer::json(QJsonObject { { "weight", one }, { "blood_pressure", none }, { "pain", one }, { "hba1c", one },
            { "glucose", none }, { "vitamin_d", none }, { "tsh", none } }));
    resizeWindow(532, 1000);
    PatientHealthPanel* panel = open(QStringLiteral("1"));
    auto* vitals = panel->findChild<PatientRecordVitalsCard*>(QStringLiteral("patientRecordVitalsCard"));
    // The width less 32 must fall below the 520 px limit, so the card has to be narrower than 552
    // px. Asking for more than 0 keeps a card without a width from passing.
    ASSERT_TRUE(waitUntil([vitals] { return vitals->width() > 0 && vitals->width() - 32 < 520; })) << vitals->width();
    ASSERT_TRUE(waitUntil([vitals] { return vitals->findChild<QWidget*>(QStringLiteral("vitalsChoiceChips")); }));
    EXPECT_EQ(vitals->findChildren<AppSegmentedBar*>().size(), 0);
    // Without a chart or a series this gives an invalid QColor, which equals none of the expected
    // colours, so the comparison fails instead of reading the first entry of an empty list.
    const auto lineColour = [vitals] {
        const auto* view = vitals->findChild<QChartView*>(QStringLiteral("recordLineChart"));
        return view && !view->chart()->series().isEmpty()
            ? static_cast<QLineSeries*>(view->chart()->series().first())->pen().color()
            : QColor();
    };
    ASSERT_TRUE(click(vitals, QStringLiteral("HbA1c")));
    // The colour is read right after the click, so the card must redraw its chart within the click
    // itself.
    EXPECT_EQ(lineColour(), AccentPalette::light().tertiary) << "a lab value is drawn in the theme's tertiary";
    ASSERT_TRUE(click(vitals, QStringLiteral("Dor")));
    EXPECT_EQ(vitals->choice(), u"pain");
    EXPECT_EQ(lineColour(), AppColorsExt::light().danger);
    grabToPng(&window(), "patient_record_vitals_chips_light");

    resizeWindow(900, 1000);
    // The change of layout follows the resize with some delay, so the test waits for the chips to
    // go before it counts the segmented bars.
    ASSERT_TRUE(waitUntil([vitals] { return !vitals->findChild<QWidget*>(QStringLiteral("vitalsChoiceChips")); }));
    EXPECT_EQ(vitals->findChildren<AppSegmentedBar*>().size(), 1);
    // Swapping chips for the segmented row must not put the choice back to its first value.
    EXPECT_EQ(vitals->choice(), u"pain");
}

// The shared data is drawn anew on each choice: a metric or period chosen from the keyboard keeps the keyboard
// on the card or segment just pressed, so Tab goes on from there.
TEST_F(PatientHealthPanelTest, AChoiceFromTheKeyboardKeepsTheFocusOnItAndTheReadingOrder)
{
    PatientHealthPanel* panel = open(QStringLiteral("1"));
    auto* sleep = panel->findChild<KpiCard*>(QStringLiteral("healthMetric_sleep"));
    ASSERT_NE(sleep, nullptr);
    // Watched, not compared by address: a card made anew may take the freed one's place in memory.
    const QPointer<KpiCard> before(sleep);
    // Focus is given with the Tab reason and the card is pressed with Space, so the mouse plays no
    // part in the choice.
    sleep->setFocus(Qt::TabFocusReason);
    QTest::keyClick(sleep, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return panel->metric() == u"sleep" && !panel->state().isLoading(); }));
    // The window's own focusWidget() is asked, not the application's, because it answers even when
    // the window is not the active one.
    QWidget* focused = window().focusWidget();
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused->objectName(), u"healthMetric_sleep");
    // Two outcomes pass: the old card is already deleted, which clears the QPointer, or it still
    // exists but the focus sits on another card.
    EXPECT_TRUE(before.isNull() || before.data() != focused) << "a new card";

    auto* week = button(panel, QStringLiteral("7 d"));
    ASSERT_NE(week, nullptr);
    pressFromKeyboard(week);
    // After the press, week is not used again, since the redraw may have deleted it. The focused
    // button is fetched from the window and recognised by its text.
    ASSERT_TRUE(waitUntil([&] { return panel->days() == 7 && !panel->state().isLoading(); }));
    auto* focusedButton = qobject_cast<QAbstractButton*>(window().focusWidget());
    ASSERT_NE(focusedButton, nullptr);
    EXPECT_EQ(focusedButton->text(), u"7 d");

    // The vitals card above draws itself anew too: the keyboard stays on its choice, and Tab still reads the
    // card before the shared data drawn since.
    auto* vitals = panel->findChild<PatientRecordVitalsCard*>(QStringLiteral("patientRecordVitalsCard"));
    pressFromKeyboard(button(vitals, QStringLiteral("PA")));
    ASSERT_TRUE(waitUntil([&] { return labelText(vitals, "vitalsSummary").startsWith(u"Última: 124/80 mmHg"); }));
    focusedButton = qobject_cast<QAbstractButton*>(window().focusWidget());
    ASSERT_NE(focusedButton, nullptr);
    EXPECT_EQ(focusedButton->text(), u"PA");
    // Qt appends a new widget to the end of the focus chain. The vitals choices were drawn last,
    // so they would come after the shared data unless the panel puts the order right. The helper's
    // answer is empty when the stops follow the expected list, and otherwise is printed with the
    // failure.
    const QString order = outOfTabOrder(tabStopsFrom(panel->findChild<QScrollArea*>()),
        { button(vitals, QStringLiteral("Peso")), button(vitals, QStringLiteral("PA")),
            panel->findChild<KpiCard*>(QStringLiteral("healthMetric_sleep")), button(panel, QStringLiteral("7 d")) });
    EXPECT_TRUE(order.isEmpty()) << order.toStdString();
}
