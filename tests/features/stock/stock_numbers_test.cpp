// The stock number model: rounding, reading values from the service and from the user, writing quantities
// and money, and the statuses and texts built on them.

#include "core/state/provider_scope.h"
#include "core/time/clinic_clock.h"
#include "features/stock/stock_expiry.h"
#include "features/stock/stock_input_formatters.h"
#include "features/stock/stock_item_record.h"
#include "features/stock/stock_money.h"
#include "features/stock/stock_numbers.h"

#include <QJsonArray>
#include <QJsonObject>

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace oravela;

namespace {

// Feeds the stock functions tables of inputs and compares exact results, with no window or service
// involved. Values arrive as JSON or typed text, become integers in thousandths of a unit or
// millionths of a real, and are written back as Brazilian text; the tests follow that path from
// rounding through reading to totals, notices and labels. stockText wraps a literal as a JSON
// string, for rows where a number or date comes as text. The expiry tests either pass in the
// current day or set up the clinic clock first.
QJsonValue stockText(const char* text) { return QJsonValue(QString::fromUtf8(text)); }

} // namespace

TEST(StockNumbers, RoundsHalvesAwayFromZeroAsTheStoredValueLies)
{
    const struct
    {
        double value;
        int scale;
        const char* fixed;
        qint64 scaled;
    } cases[] = {
        { 0.0625, 3, "0.063", 63 },
        { -0.0625, 3, "-0.063", -63 },
        // Stored as 1.000499999…: below the half.
        { 1.0005, 3, "1.000", 1000 },
        { 2.5, 0, "3", 3 },
        { -2.5, 0, "-3", -3 },
        { 0.0004, 3, "0.000", 0 },
        { 12.6, 0, "13", 13 },
        { 1.23456, 3, "1.235", 1235 },
        { 0.1 + 0.2, 3, "0.300", 300 },
        { 12.3456, 6, "12.345600", 12345600 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixed);
        EXPECT_EQ(stockFixedText(c.value, c.scale), QString::fromLatin1(c.fixed));
        EXPECT_EQ(scaledStockInteger(c.value, c.scale), c.scaled);
    }
    // EXPECT_EQ on doubles has no tolerance, so the result has to be the very double that the
    // literal 0.063 gives.
    EXPECT_EQ(roundStockDecimal(0.0625, 3), 0.063);
    // A value with no 64-bit form gives nullopt instead of a wrapped or clamped number: infinity
    // has none, and 1e300 times 1000 is far above the limit of about 9.2e18.
    EXPECT_EQ(scaledStockInteger(std::numeric_limits<double>::infinity(), 3), std::nullopt);
    EXPECT_EQ(scaledStockInteger(1e300, 3), std::nullopt) << "past the 64-bit range";
}

// A lone comma or point is the decimal mark here, so 1.234 is a little over one. The same shape is
// treated differently when a user types it: a quantity refuses it, and a unit cost reads it as
// 1234.
TEST(StockNumbers, ServiceValuesAreNumbersOrPlainNumericTexts)
{
    const struct
    {
        const char* name;
        QJsonValue value;
        // nullopt keeps an unreadable value apart from a real zero. Notations that general number
        // parsers often accept, such as inf, nan, 1e3 and 0x10, count as unreadable, and true is
        // not taken as 1.
        std::optional<double> amount;
    } cases[] = {
        { "whole number", QJsonValue(3), 3.0 },
        { "comma text with blanks", stockText("  2,5 "), 2.5 },
        { "point text", stockText("2.5"), 2.5 },
        { "a point is decimal here", stockText("1.234"), 1.234 },
        { "leading mark", stockText(",5"), 0.5 },
        { "negative", stockText("-3,25"), -3.25 },
        { "grouped with decimals", stockText("1.234,5"), std::nullopt },
        { "two points", stockText("1.2.3"), std::nullopt },
        { "exponent", stockText("1e3"), std::nullopt },
        { "infinity", stockText("inf"), std::nullopt },
        { "not a number", stockText("nan"), std::nullopt },
        { "hex", stockText("0x10"), std::nullopt },
        { "empty", stockText(""), std::nullopt },
        { "blank", stockText("   "), std::nullopt },
        { "flag", QJsonValue(true), std::nullopt },
        { "null", QJsonValue(), std::nullopt },
        { "list", QJsonArray { 1 }, std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(parseStockAmount(c.value), c.amount);
    }
    // parseStockDecimal differs from parseStockAmount in two ways: what cannot be read becomes 0,
    // and the result is rounded to three decimals.
    EXPECT_EQ(parseStockDecimal(QJsonValue()), 0.0);
    EXPECT_EQ(parseStockDecimal(stockText("abc")), 0.0);
    EXPECT_EQ(parseStockDecimal(stockText("7")), 7.0);
    EXPECT_EQ(parseStockDecimal(QJsonValue(0.0625)), 0.063);
    EXPECT_EQ(parseStockDecimal(QJsonValue(1.0005)), 1.0);
    EXPECT_EQ(stockThousandths(stockText("2,5")), 2500);
    // 2.9996 is 2999.6 thousandths, so rounding carries into the whole part.
    EXPECT_EQ(stockThousandths(QJsonValue(2.9996)), 3000);
}

TEST(StockNumbers, QuantitiesAreWrittenWithoutTrailingZerosOrGrouping)
{
    const struct
    {
        QJsonValue value;
        // The scale is an upper limit on decimals, not a fixed width: 2.5 at scale 3 stays 2,5,
        // and 1.23456 at scale 1 becomes 1,2. A value that rounds to zero also loses its sign, so
        // -0.0004 is written 0 and not -0.
        int scale;
        const char* text;
    } cases[] = {
        { QJsonValue(2), 3, "2" },
        { QJsonValue(10), 3, "10" },
        { QJsonValue(2.5), 3, "2,5" },
        { QJsonValue(0.1234), 3, "0,123" },
        { QJsonValue(1234.5), 3, "1234,5" },
        { stockText("3,50"), 3, "3,5" },
        { QJsonValue(0.0004), 3, "0" },
        { QJsonValue(-0.0004), 3, "0" },
        { QJsonValue(12.6), 0, "13" },
        { QJsonValue(1.23456), 1, "1,2" },
        { QJsonValue(-2.25), 3, "-2,25" },
        { QJsonValue(), 3, "0" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(formatStockQuantity(c.value, c.scale), QString::fromUtf8(c.text));
    }
    EXPECT_EQ(formatStockThousandths(3000), u"3");
    EXPECT_EQ(formatStockThousandths(2500), u"2,5");
    EXPECT_EQ(formatStockThousandths(125), u"0,125");
    // The whole part of -250 thousandths is 0, which has no sign of its own, so the minus has to
    // be taken from the full amount.
    EXPECT_EQ(formatStockThousandths(-250), u"-0,25");
    EXPECT_EQ(formatStockThousandths(1500, u'.'), u"1.5");
    // The lowest qint64 has no positive counterpart in its type, so a plain negation would
    // overflow. Its last three digits, 808, are the decimals.
    EXPECT_EQ(formatStockThousandths(std::numeric_limits<qint64>::min()), u"-9223372036854775,808");
}

TEST(StockNumbers, SteppingByOneStaysExact)
{
    // 1,3 stepped up and down by one, as the picker's buttons do: no binary remainder shows.
    qint64 quantity = *stockThousandthsOf(0.3);
    // In thousandths the quantity runs from 300 up to 10300 and back to 1300. Integer steps are
    // exact, whereas repeated steps on a double 0.3 can leave a remainder in the last digits.
    for (int step = 0; step < 10; ++step)
        quantity += 1000;
    for (int step = 0; step < 9; ++step)
        quantity -= 1000;
    EXPECT_EQ(formatStockThousandths(quantity), u"1,3");
    EXPECT_EQ(stockQuantityValue(quantity), 1.3);
}

// Unreadable input gives 0 here, so a caller cannot tell a missing quantity from a stored zero;
// parseStockAmount keeps that difference.
TEST(StockNumbers, WholeQuantitiesRoundHalvesAwayFromZero)
{
    const struct
    {
        QJsonValue value;
        qint64 whole;
    } cases[] = {
        { QJsonValue(7), 7 },
        { QJsonValue(7.5), 8 },
        { QJsonValue(-7.5), -8 },
        { stockText(" 12 "), 12 },
        { stockText("2,6"), 3 },
        { stockText("abc"), 0 },
        { stockText(""), 0 },
        { QJsonValue(), 0 },
        { QJsonValue(true), 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseStockQuantity(c.value), c.whole) << c.value.toVariant().toString().toStdString();
}

// Typed text has three outcomes: an amount, nothing for a blank field, or a refusal with an error.
// The comma is the decimal mark, so 1,500 is 1500 thousandths, or 1.5 units. A point passes when
// the digits after it cannot be a group of thousands, as in 1.25.
TEST(StockNumbers, TypedQuantitiesAreReadOnlyWhenUnambiguous)
{
    const struct
    {
        const char* text;
        std::optional<qint64> thousandths;
        bool refused;
    } cases[] = {
        { "", std::nullopt, false },
        { "   ", std::nullopt, false },
        { "1,5", 1500, false },
        { "0,3333", 333, false },
        { "2", 2000, false },
        { ",5", 500, false },
        { "1.5", 1500, false },
        { "1,500", 1500, false },
        { "1.25", 1250, false },
        // Read as 1,5 by some and as 1500 by others: refused rather than guessed.
        { "1.500", std::nullopt, true },
        { "12.000", std::nullopt, true },
        { "1.234,5", std::nullopt, true },
        { "1.2.3", std::nullopt, true },
        { "1,2,3", std::nullopt, true },
        { ",", std::nullopt, true },
        { "-2", std::nullopt, true },
        { "1e3", std::nullopt, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const StockQuantityInput input = readStockQuantityInput(QString::fromUtf8(c.text));
        EXPECT_EQ(input.thousandths, c.thousandths);
        // A blank field has neither amount nor error, so it is the error, not the missing amount,
        // that marks a refusal.
        EXPECT_EQ(input.error.has_value(), c.refused);
        // stockQuantityFromInput gives the same amount without the reason; through it alone, a
        // blank field and a refused text look the same.
        EXPECT_EQ(stockQuantityFromInput(QString::fromUtf8(c.text)), c.thousandths);
    }
    EXPECT_EQ(*readStockQuantityInput(QStringLiteral("1.500")).error,
        u"Use vírgula para os decimais (1,5) e não use ponto de milhar (1500).");
}

TEST(StockMoney, UnitCostsShowTwoToSixDecimalsAndCutTheShownText)
{
    const struct
    {
        QJsonValue value;
        // full is set when shown had to be cut, and then holds the whole amount. 1234.5678 keeps
        // three decimals and an ellipsis; the digits are cut, not rounded, hence 567 and not 568.
        // 0.125 fits in three decimals and has no full text.
        std::optional<QString> full;
        // The escape for the no-break space takes exactly four hex digits, so the digits that
        // follow it in these literals belong to the amount.
        QString shown;
    } cases[] = {
        { QJsonValue(12.5), std::nullopt, QStringLiteral("R$\u00A012,50") },
        { QJsonValue(0.125), std::nullopt, QStringLiteral("R$\u00A00,125") },
        { QJsonValue(1234.5678), QStringLiteral("R$\u00A01.234,5678"), QStringLiteral("R$\u00A01.234,567…") },
        { QJsonValue(0.1234), QStringLiteral("R$\u00A00,1234"), QStringLiteral("R$\u00A00,123…") },
        { QJsonValue(0.00000001), std::nullopt, QStringLiteral("R$\u00A00,00") },
        { QJsonValue(0), std::nullopt, QStringLiteral("R$\u00A00,00") },
        { QJsonValue(1000), std::nullopt, QStringLiteral("R$\u00A01.000,00") },
        { QJsonValue(), std::nullopt, QStringLiteral("—") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown.toStdString());
        const StockCostDisplay display = stockUnitCostDisplay(c.value);
        EXPECT_EQ(display.full, c.full);
        EXPECT_EQ(display.shown, c.shown);
    }
    EXPECT_EQ(formatStockUnitCost(QJsonValue(2)), QStringLiteral("R$\u00A02,00"));
    // This form does not cut: it goes up to six decimals and rounds at the sixth, so 0.1234567
    // ends in 457.
    EXPECT_EQ(formatStockUnitCost(QJsonValue(0.1234567)), QStringLiteral("R$\u00A00,123457"));
    EXPECT_EQ(formatStockUnitCost(QJsonValue(1234.5)), QStringLiteral("R$\u00A01.234,50"));
    EXPECT_EQ(formatStockUnitCost(stockText("abc")), u"—");
    EXPECT_EQ(formatStockCurrency(QJsonValue(1234.5), false), QStringLiteral("R$\u00A01.234,50"));
    EXPECT_EQ(formatStockCurrency(stockText("10,5"), false), QStringLiteral("R$\u00A010,50"));
    EXPECT_EQ(formatStockCurrency(QJsonValue(0.005), false), QStringLiteral("R$\u00A00,01")) << "half a cent up";
    EXPECT_EQ(formatStockCurrency(QJsonValue(-0.005), false), QStringLiteral("-R$\u00A00,01"));
    EXPECT_EQ(formatStockCurrency(QJsonValue(), false), u"—");
    // With true as the second argument a mask stands in for the amount.
    EXPECT_EQ(formatStockCurrency(QJsonValue(99), true), u"****");
    // Text meant for an input field drops the currency mark and the grouping, and a missing cost
    // leaves the field empty instead of showing the dash.
    EXPECT_EQ(formatStockUnitCostInput(QJsonValue(1234.5)), u"1234,50");
    EXPECT_EQ(formatStockUnitCostInput(QJsonValue(0.1234567)), u"0,123457");
    EXPECT_EQ(formatStockUnitCostInput(QJsonValue(1000)), u"1000,00");
    EXPECT_EQ(formatStockUnitCostInput(QJsonValue()), u"");
}

// An ambiguous point is resolved here rather than refused. 1.234 has three digits after a nonzero
// lead and reads as 1234; 0.500 starts with zero and 100.00 has two digits after the point, so
// both are decimals. A comma is decimal, so 1,000 is one real.
TEST(StockMoney, TypedUnitCostsAreReadToTheMicroReal)
{
    const struct
    {
        const char* text;
        // One real is 1000000 micros. The seventh decimal of 0.1234565 is a half and rounds up to
        // 123457. 9999999999999,999999 would be nineteen nines in micros, above the qint64 limit
        // of about 9.22e18, and gives nullopt.
        std::optional<qint64> micros;
    } cases[] = {
        { "R$\u00A01.234,56", 1234560000 },
        { "R$ 0,05", 50000 },
        { "12,5", 12500000 },
        { "1.234,56", 1234560000 },
        { "1.234", 1234000000 },
        { "1.5", 1500000 },
        { "0.500", 500000 },
        { "100.00", 100000000 },
        { "1,000", 1000000 },
        { "0,123456", 123456 },
        { "12,", 12000000 },
        { "0.1234565", 123457 },
        { "9999999999999,999999", std::nullopt },
        { "abc", std::nullopt },
        { "1.2.3", std::nullopt },
        { "1.23.4,5", std::nullopt },
        { ",", std::nullopt },
        { "", std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseStockUnitCostInput(QString::fromUtf8(c.text)), c.micros);
    }
    EXPECT_TRUE(unitCostInputError(QStringLiteral("1.2.3")).has_value());
    // Parsing a blank cost gives nullopt just as an invalid one does; unitCostInputError is what
    // separates the two.
    EXPECT_FALSE(unitCostInputError(QStringLiteral("  ")).has_value());
    EXPECT_FALSE(unitCostInputError(QStringLiteral("1.234,5")).has_value());
}

TEST(StockMoney, LineTotalsRoundToTheMicroRealAndCentsHalfAwayFromZero)
{
    // The total is the cost in micros times the quantity in thousandths, divided by 1000. One
    // micro at 500 thousandths is therefore 0.5, which rounds to 1.
    EXPECT_EQ(stockLineMicros(12345600, 1000), 12345600);
    EXPECT_EQ(stockLineMicros(1, 500), 1) << "half a micro-real up";
    EXPECT_EQ(stockLineMicros(-1, 500), -1);
    // The exact total would be twice the qint64 maximum, so none is returned.
    EXPECT_EQ(stockLineMicros(std::numeric_limits<qint64>::max(), 2000), std::nullopt);
    // A cent is 10000 micros, so 5000 is the half that moves away from zero and 4999 falls to 0.
    EXPECT_EQ(stockMicrosToCents(5000), 1);
    EXPECT_EQ(stockMicrosToCents(4999), 0);
    EXPECT_EQ(stockMicrosToCents(-5000), -1);
    EXPECT_EQ(stockMicros(QJsonValue(12.3456)), 12345600);
    EXPECT_EQ(stockMicrosValue(12345600), 12.3456);
}

// The sentence is joined from the parts the sale carries. The presence of the receivable counts,
// not its size, so 0 cents is still reported; with neither part there is no notice.
TEST(StockMoney, SaleNoticesNameThePlanAndTheReceivable)
{
    const struct
    {
        const char* name;
        QJsonValue sale;
        std::optional<QString> notice;
    } cases[] = {
        { "not a map", QJsonValue(3), std::nullopt },
        { "empty map", QJsonObject(), std::nullopt },
        { "plan without title", QJsonObject { { "plan_quantity", 1.5 } },
            QStringLiteral("Venda registrada: 1,5 descontado do plano.") },
        { "zero receivable still reported", QJsonObject { { "receivable_amount_cents", 0 } },
            QStringLiteral("Venda registrada: pendência de R$\u00A00,00 no financeiro do paciente.") },
        { "both",
            QJsonObject {
                { "plan_quantity", 2 }, { "plan_title", "Clareamento" }, { "receivable_amount_cents", 15000 } },
            QStringLiteral("Venda registrada: 2 descontado do plano Clareamento e pendência de R$\u00A0150,00 no "
                           "financeiro do paciente.") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(saleOutcomeNotice(c.sale), c.notice);
    }
}

// In days from 17 December, below 0 is expired, 0 to 7 is soon, 8 to 30 asks for attention, and
// from 31 on it is OK. The rows sit on both sides of the bounds: the 24th is day 7, the 25th day
// 8, 16 January day 30 and 17 January day 31.
TEST(StockExpiry, DaysCountOnTheCalendarFromTheClinicsToday)
{
    const QDate today(2026, 12, 17);
    const struct
    {
        const char* expiry;
        const char* label;
        const char* color;
    } cases[] = {
        { "2026-12-16", "Vencido", "red" },
        { "2026-12-17", "Vence em breve", "red" },
        { "2026-12-24", "Vence em breve", "red" },
        { "2026-12-25", "Atenção", "yellow" },
        { "2027-01-16", "Atenção", "yellow" },
        { "2027-01-17", "OK", "green" },
        // Midnights stored in UTC, or late instants on a western clinic, are still that calendar day.
        { "2026-12-17T00:00:00Z", "Vence em breve", "red" },
        { "2026-12-16T23:30:00-03:00", "Vencido", "red" },
        { "2026-12-24T23:59:59Z", "Vence em breve", "red" },
        { "31/12/2026", "OK", "green" },
        { "", "OK", "green" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expiry);
        // The calendar day counts as written: 2026-12-16T23:30:00-03:00 is already the 17th in
        // UTC, yet it expires on the 16th. 31/12/2026 is not read as a date; if it were, it would
        // be 14 days ahead and labelled Atenção.
        const StockStatus status = stockExpiryStatus(stockText(c.expiry), today);
        EXPECT_EQ(status.label, QString::fromUtf8(c.label));
        EXPECT_EQ(status.color, QString::fromUtf8(c.color));
    }
    EXPECT_EQ(stockExpiryStatus(QJsonValue(), today).label, u"OK");
}

// From 21:00 to midnight in the clinic (UTC−3) the UTC day is already the next one: today is the clinic's.
TEST(StockExpiry, TodayIsTheClinicsEvenLateAtNight)
{
    ProviderScope scope;
    // readProvider takes no scope, so the scope has to be installed before the clock is read.
    ProviderScope::Installed installed { scope };
    ClinicClock& clock = readProvider(clinicClockProvider);
    clock.setOffsetMinutes(-180);
    const struct
    {
        // 02:59 UTC on the 18th is 23:59 on the 17th in the clinic, which makes the 25th day 8;
        // counted from the UTC day it would be day 7 and the label would change. One minute later
        // the clinic's day turns and the 17th is expired.
        QDateTime now;
        const char* expiry;
        const char* label;
    } cases[] = {
        { QDateTime(QDate(2026, 12, 18), QTime(1, 30), Qt::UTC), "2026-12-17", "Vence em breve" },
        { QDateTime(QDate(2026, 12, 18), QTime(1, 30), Qt::UTC), "2026-12-16", "Vencido" },
        { QDateTime(QDate(2026, 12, 18), QTime(2, 59), Qt::UTC), "2026-12-25", "Atenção" },
        { QDateTime(QDate(2026, 12, 18), QTime(3, 0), Qt::UTC), "2026-12-17", "Vencido" },
        { QDateTime(QDate(2026, 12, 17), QTime(23, 59), Qt::UTC), "2027-01-17", "OK" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.now.toString(Qt::ISODate).toStdString() + " " + c.expiry);
        // The lambda holds its own copy of the instant, so the clock depends on nothing that ends
        // with this pass of the loop.
        const QDateTime now = c.now;
        clock.setInstantSource([now] { return now; });
        EXPECT_EQ(stockExpiryStatus(stockText(c.expiry)).label, QString::fromUtf8(c.label));
    }
}

TEST(StockItemRecord, KitsSubtitlesUnitsAndDeletionRequests)
{
    // Either the flag or the unit makes a kit, so a false flag does not overrule the unit kit.
    EXPECT_TRUE(isStockKit(QJsonObject { { "is_kit", true } }));
    EXPECT_TRUE(isStockKit(QJsonObject { { "is_kit", false }, { "unit", "kit" } }));
    EXPECT_FALSE(isStockKit(QJsonObject { { "is_kit", "true" }, { "unit", "un" } })) << "only the JSON true";
    EXPECT_EQ(
        stockItemPickerSubtitle(QJsonObject { { "unit", "un" }, { "current_quantity", 12.5 } }), u"un · estoque: 12,5");
    // Missing parts drop out together with their separator, but the stock is written even when the
    // record has no quantity.
    EXPECT_EQ(stockItemPickerSubtitle(QJsonObject { { "unit", " cx " }, { "category", "Descartáveis" } }),
        u"cx · Descartáveis · estoque: 0");
    EXPECT_EQ(stockItemPickerSubtitle(QJsonObject()), u"estoque: 0");

    const JsonList units { QJsonObject { { "abbreviation", "UN" }, { "name", "Unidade" } },
        QJsonObject { { "abbreviation", "ml" }, { "name", "  " } } };
    // The lookup ignores case and outer blanks. An unknown unit, or one whose name is blank, falls
    // back to the trimmed text that was asked for.
    EXPECT_EQ(stockUnitFullName(units, QStringLiteral(" un ")), u"Unidade");
    EXPECT_EQ(stockUnitFullName(units, QStringLiteral("cx")), u"cx");
    EXPECT_EQ(stockUnitFullName(units, QStringLiteral("ml ")), u"ml");

    EXPECT_EQ(describeStockPendingDeletion(QJsonObject { { "scope", "item" } }),
        u"Um membro da equipe solicitou excluir o item inteiro. Motivo: —.");
    EXPECT_EQ(describeStockPendingDeletion(
                  QJsonObject { { "scope", "lots" }, { "requested_by", "Ana" }, { "reason", "Vencido" } }),
        u"Ana solicitou excluir lotes deste item. Motivo: Vencido.");
    // A request without a scope is worded as one for lots; the whole item is named when the scope
    // says item.
    EXPECT_EQ(describeStockPendingDeletion(QJsonObject { { "requested_by", "Ana" } }),
        u"Ana solicitou excluir lotes deste item. Motivo: —.");
}

TEST(StockInputFormatters, FieldsKeepOnlyWhatTheyMayHold)
{
    // Plays one edit: the field held before, the user leaves it at after, and the filter returns
    // the text that stays.
    const auto edit = [](InputFormatter& filter, const char* before, const char* after) {
        const TextEditValue old = TextEditValue::withCaretAtEnd(QString::fromUtf8(before));
        return filter.formatEdit(old, TextEditValue::withCaretAtEnd(QString::fromUtf8(after))).text;
    };
    EXPECT_EQ(edit(*stockQuantityInputFormatter(), "", "1 234,5 kg"), u"1234,5");
    EXPECT_EQ(edit(*stockComponentQuantityFormatter(), "1", "1,5"), u"1,5");
    EXPECT_EQ(edit(*stockComponentQuantityFormatter(), "1,5", "1,5,"), u"1,5");
    EXPECT_EQ(edit(*stockComponentQuantityFormatter(), "1", "-1"), u"1");
}
