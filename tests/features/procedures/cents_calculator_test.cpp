// The one cents calculator: supply line costs, the price breakdown and values read from the service.

#include "domain/pricing/cents_calculator.h"

#include <QJsonValue>

#include <gtest/gtest.h>

using namespace oravela;

// Costs are rounded from the decimal product: 1.005 x 1 is 100.5 cents and must give 101, although
// the nearest double to 1.005 lies just below the half. Negative costs mirror positive ones, so
// -52.5 cents becomes -53.
TEST(CentsCalculator, LineCostsRoundTheExactProductOnce)
{
    const struct
    {
        double unit;
        double quantity;
        qint64 cents;
    } cases[] = {
        { 2.5, 2, 500 },
        { 2.5, 3, 750 },
        // 0,525 reais: the exact half rounds away from zero (a binary product would give 52).
        { 0.35, 1.5, 53 },
        { 0.1, 3, 30 },
        { 1.005, 1, 101 },
        { 12.3456, 0, 0 },
        { -0.35, 1.5, -53 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(lineCostCents(c.unit, c.quantity), c.cents) << c.unit << " x " << c.quantity;
}

// Costs add up by hand: 30 minutes at 0.5 make 1500 cents, 6% and 4.5% of 20000 make 1200 and 900,
// and 20000 - 2550 - 5000 - 1500 - 1200 - 900 leaves 8850.
TEST(CentsCalculator, BreakdownTakesTaxAndCardFeeFromTheGrossPrice)
{
    PriceBreakdownInputs inputs;
    inputs.priceCents = 20000;
    inputs.suppliesCents = 2550;
    inputs.professionalFeeCents = 5000;
    inputs.durationMinutes = 30;
    inputs.structuralCostPerMinute = *Decimal4::fromDouble(0.5);
    inputs.tax = percentParameter(QJsonValue(6));
    inputs.cardFee = percentParameter(QJsonValue(4.5));
    const PriceBreakdown with = priceBreakdown(inputs);
    EXPECT_EQ(with.structuralCents, 1500);
    EXPECT_EQ(with.taxCents, 1200);
    EXPECT_EQ(with.cardFeeCents, 900);
    EXPECT_EQ(with.netCents, 8850);

    // An empty parameter takes no fee, so the net rises by exactly the 900.
    inputs.cardFee = {};
    EXPECT_EQ(priceBreakdown(inputs).netCents, 9750);

    // Both percentages of a zero price are zero; the net is not held at zero.
    inputs.priceCents = 0;
    EXPECT_EQ(priceBreakdown(inputs).netCents, -2550 - 1500 - 5000) << "an empty price leaves a loss";
}

TEST(CentsCalculator, ReadsNumbersAndPercentagesAsTheServiceSendsThem)
{
    // Units are ten-thousandths, so 3.49 becomes 34900. Null and text that is no number count as 0
    // percent.
    const struct
    {
        QJsonValue value;
        qint64 units;
    } percents[] = {
        { QJsonValue(6), 60000 },
        { QJsonValue(QStringLiteral("7.5")), 75000 },
        { QJsonValue(QStringLiteral("abc")), 0 },
        { QJsonValue(QJsonValue::Null), 0 },
        { QJsonValue(3.49), 34900 },
    };
    for (const auto& c : percents)
        EXPECT_EQ(percentParameter(c.value).units, c.units) << c.value.toVariant().toString().toStdString();
    EXPECT_EQ(decimalFromJson(QJsonValue(QStringLiteral(" 2.5 "))), 2.5);
    EXPECT_FALSE(decimalFromJson(QJsonValue(true)));
}
