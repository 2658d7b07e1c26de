// The health tab's pure rules: readable health values, the vitals summaries and BMI, and the growth
// chart's indicator, ages, summaries and axis window.

#include "features/patient_record/models/growth_chart_model.h"
#include "features/patient_record/models/vitals_summaries.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace oravela;

namespace {

// Feeds JSON literals to the health tab's model functions and compares the exact Portuguese texts,
// the choices offered and the chart's axis numbers, with no window or service. Two small helpers
// parse the literals, one into a list and one into an object, and the tests share no state. A
// literal that does not parse becomes an empty list or object, so a typo shows up as a "no data"
// result rather than a parse error.
JsonList healthModelsList(const char* text) { return toJsonList(QJsonDocument::fromJson(QByteArray(text)).array()); }

QJsonObject healthModelsGrowth(const char* text) { return QJsonDocument::fromJson(QByteArray(text)).object(); }

} // namespace

TEST(HealthValues, MinutesReadAsHoursWholeNumbersAreGroupedAndFractionsKeepOneDecimalAfterAPoint)
{
    // Rounding comes before the split into hours: 59.6 becomes 60 and reads "1h00", never "60
    // min", while 59.4 stays "59 min". 125 is 2 × 60 + 5, with the minutes padded to two digits.
    const struct
    {
        double value;
        const char* unit;
        const char* text;
    } cases[] = { { 45, "min", "45 min" }, { 125, "min", "2h05" }, { 60, "min", "1h00" }, { 59.6, "min", "1h00" },
        { 59.4, "min", "59 min" }, { 8432, "passos", "8.432 passos" }, { 72.4, "kg", "72.4 kg" }, { 7, "", "7" },
        { 36.75, "°C", "36.8 °C" }, { 1234.5, "kcal", "1234.5 kcal" },
        // Past the 64-bit range a whole number is still written, not cut through an integer.
        { 1e20, "", "100.000.000.000.000.000.000" } };
    // The units and texts go through fromUtf8() because "°C" is not plain ASCII.
    for (const auto& c : cases)
        EXPECT_EQ(formatHealthValue(c.value, QString::fromUtf8(c.unit)), QString::fromUtf8(c.text)) << c.text;
}

TEST(VitalsSummaries, WeightPressureLabsAndBmi)
{
    EXPECT_EQ(weightSummary(
                  healthModelsList(R"([{"date": "2024-01-05", "value": 71}, {"date": "2024-03-10", "value": 72.5}])")),
        u"Último: 72,5 kg em 10/03/2024 · 1,5 kg a mais que em 05/01/2024");
    // The change is rounded, not the two weights: 70.06 − 70.02 = 0.04, which is 0,0 at one
    // decimal and so reads as equal. Subtracting the rounded weights, 70,1 and 70,0, would report
    // a gain of 0,1 kg.
    EXPECT_EQ(weightSummary(healthModelsList(
                  R"([{"date": "2024-01-05", "value": 70.02}, {"date": "2024-03-10", "value": 70.06}])")),
        u"Último: 70,1 kg em 10/03/2024 · igual a 05/01/2024");
    EXPECT_EQ(pressureSummary(healthModelsList(R"([{"date": "2024-03-02", "systolic": 120, "diastolic": 80}])")),
        u"Última: 120/80 mmHg em 02/03/2024 · 1 medidas");
    // The latest exam is compared with the first, not the one before it: 2,35 from January is
    // quoted and February's 2 appears only in the count of three.
    EXPECT_EQ(vitalsSummary(
                  "tsh", healthModelsList(R"([{"date": "2024-01-10", "value": 2.35}, {"date": "2024-02-10", "value": 2},
                      {"date": "2024-04-02", "value": 1.8}])")),
        u"Último: 1,8 mUI/L em 02/04/2024 · era 2,35 mUI/L em 10/01/2024 (3 exames)");
    // TSH keeps one decimal at least, the other labs drop a whole number's; none groups thousands.
    EXPECT_EQ(vitalsSummary("tsh", healthModelsList(R"([{"date": "2024-04-02", "value": 2}])")),
        u"Último: 2,0 mUI/L em 02/04/2024");
    EXPECT_EQ(vitalsSummary("glucose", healthModelsList(R"([{"date": "2024-04-02", "value": 1092}])")),
        u"Última: 1092 mg/dL em 02/04/2024");
    // 32.04 rounds to 32.0, and the zero is then dropped.
    EXPECT_EQ(vitalsSummary("vitamin_d", healthModelsList(R"([{"date": "2024-04-02", "value": 32.04}])")),
        u"Última: 32 ng/mL em 02/04/2024");
    EXPECT_EQ(vitalsSummary("pain", {}),
        u"Nenhuma nota de dor nas evoluções. Escreva, por exemplo, \"Escala de dor: 7/10\".");
    // 72.5 / (1.65 × 1.65) = 26.63, shown as 26,6.
    EXPECT_EQ(bmiSummary(72.5, 1.65), u"IMC 26,6 (sobrepeso) com altura 1,65 m");
    // A height of 1 m makes the index equal to the weight, so the class limits 25 and 18.5 are hit
    // exactly.
    EXPECT_TRUE(bmiSummary(25, 1).contains(u"(sobrepeso)")) << "a boundary belongs to the upper class";
    EXPECT_TRUE(bmiSummary(18.5, 1).contains(u"(peso normal)"));
}

TEST(VitalsSummaries, ChoicesFollowWhatTheReplyHolds)
{
    const QJsonObject reply = healthModelsGrowth(R"({"growth": {}, "weight": [], "glucose": [{"value": 90}]})");
    QStringList labels;
    for (const VitalsChoice& choice : offeredVitalsChoices(reply))
        labels.append(choice.label);
    // Keys count even when empty: "growth" and "weight" hold nothing and are still offered.
    // Pressure is offered without being in the reply, while a lab that is absent, such as TSH, is
    // not.
    EXPECT_EQ(labels, (QStringList { "Curva", "Peso", "PA", "Glicemia" }));
    // Growth is a curve and has no list of its own, so it falls back to blood pressure, as an
    // unknown name does.
    EXPECT_EQ(vitalsListKey(reply, "growth"), u"blood_pressure");
    EXPECT_EQ(vitalsListKey(reply, "nada"), u"blood_pressure");
}

TEST(GrowthChartModel, IndicatorAgesAndSummaries)
{
    EXPECT_EQ(initialGrowthIndicator({}), u"weight");
    // BMI takes over only past 60 months: a point at 61 selects it, while exactly 60 in the next
    // case stays with weight.
    EXPECT_EQ(initialGrowthIndicator(healthModelsGrowth(
                  R"({"weight": {"points": [{"age_months": 50}]}, "bmi": {"points": [{"age_months": 61}]}})")),
        u"bmi");
    EXPECT_EQ(initialGrowthIndicator(healthModelsGrowth(
                  R"({"weight": {"points": [{"age_months": 50}]}, "bmi": {"points": [{"age_months": 60}]}})")),
        u"weight");
    EXPECT_EQ(initialGrowthIndicator(healthModelsGrowth(R"({"head": {"points": [{"age_months": 5}]}})")), u"head");
    // Under a month the age is given in days. 14 is 12 + 2, a remainder of zero is left out, and a
    // single month takes the singular "mês".
    for (const auto& [months, text] : { std::pair { 0.5, "15 dias" }, std::pair { 7.0, "7 meses" },
             std::pair { 14.0, "1 ano e 2 meses" }, std::pair { 24.0, "2 anos" }, std::pair { 13.0, "1 ano e 1 mês" } })
        EXPECT_EQ(growthAgeLabel(months), QString::fromUtf8(text));
    EXPECT_EQ(growthSummary("weight", healthModelsGrowth(R"({"value": 12.35, "age_months": 14, "percentile": 52.4})")),
        u"Último: 12,35 kg aos 1 ano e 2 meses · percentil 52 (OMS)");
    // The limit is tested on the unrounded percentile: 2.9 is below P3 although it would round to
    // 3, and exactly 3 is reported as a percentile.
    EXPECT_TRUE(growthSummary("weight", healthModelsGrowth(R"({"value": 1, "age_months": 1, "percentile": 2.9})"))
                    .endsWith(u"abaixo do P3 (OMS)"));
    EXPECT_TRUE(growthSummary("weight", healthModelsGrowth(R"({"value": 1, "age_months": 1, "percentile": 3})"))
                    .endsWith(u"percentil 3 (OMS)"));
    EXPECT_TRUE(growthSummary(
        "length", healthModelsGrowth(R"({"value": 80, "age_months": 1, "percentile": 98, "band": "alto"})"))
                    .endsWith(u"acima do P97, alto (OMS)"));
}

TEST(GrowthChartModel, AxisWindowFollowsTheMeasurements)
{
    // Ages are in months. No points give the default window of 0 to 18. Past the early months the
    // ends fall on whole years with at least a year to spare: 70 ends at 84, and 100 to 130 gives
    // 84 to 144.
    const struct
    {
        const char* points;
        double minX;
        double maxX;
        bool years;
        int step;
    } cases[] = { { "[]", 0, 18, false, 3 }, { R"([{"age_months": 3, "value": 6}])", 0, 12, false, 2 },
        { R"([{"age_months": 10, "value": 9}, {"age_months": 70, "value": 20}])", 0, 84, true, 12 },
        { R"([{"age_months": 100, "value": 9}, {"age_months": 130, "value": 20}])", 84, 144, true, 12 } };
    for (const auto& c : cases) {
        const GrowthAxes axes = growthAxes(healthModelsList(c.points), {});
        EXPECT_EQ(axes.minX, c.minX) << c.points;
        EXPECT_EQ(axes.maxX, c.maxX) << c.points;
        EXPECT_EQ(axes.inYears, c.years) << c.points;
        EXPECT_EQ(axes.labelStep, c.step) << c.points;
    }
    // With no measurements the window stays 0 to 18, so only the rows at months 0 and 12 set the
    // height: 2.5 leads down to 2 and 12 up to 13. The 15.3 at month 24 would have raised the top.
    const GrowthAxes fitted = growthAxes(
        {}, healthModelsList(R"([{"month": 0, "p3": 2.5, "p97": 4.4}, {"month": 12, "p3": 7.8, "p97": 12}, {"month": 24,
            "p3": 9.8, "p97": 15.3}])"));
    EXPECT_EQ(fitted.maxX, 18) << "the window, not the curve, decides the end";
    EXPECT_EQ(fitted.minY, 2);
    EXPECT_EQ(fitted.maxY, 13) << "rows past the window are not counted";
}
