#pragma once

#include <QJsonValue>
#include <QString>

#include <optional>

namespace oravela {

// How the stock screens hold numbers (see README.md, "Numbers"):
// - a quantity is a whole number of thousandths of its unit (1,5 cx is 1500), so steps of one, sums and
//   divisions never pick up a binary remainder ("1,2999999999999998");
// - a unit cost or price is a whole number of micro-reais (six decimals, stock_money.h);
// - a total is rounded half away from zero to cents and written by the cents helpers of core/utils.
// Values from the service arrive as JSON numbers or as texts with "," or "." before the decimals; they
// are read here once and turned into these integers.

// The one rounding rule: `value` written with `scale` decimals by QLocale's fixed notation, an exact half
// going away from zero (0.0625 → "0.063", -0.0625 → "-0.063", 2.5 at scale 0 → "3") and a value stored
// just under a half going down (1.0005 is 1.000499…, so "1.000"). "." before the decimals; empty for a
// value that is not finite.
QString stockFixedText(double value, int scale);
// `value` rounded by that rule.
double roundStockDecimal(double value, int scale);
// `value` rounded by that rule and counted in units of 10^-scale (0.0625 at scale 3 → 63); none when it
// is not finite or does not fit.
std::optional<qint64> scaledStockInteger(double value, int scale);

// A number from the service: a JSON number, or a text holding optional sign, digits and at most one "."
// or "," (blanks around it allowed). Thousands separators, exponents ("1e3"), "inf" and "nan" are not
// numbers: none, as for an empty text, a flag, a list or a map.
std::optional<double> parseStockAmount(const QJsonValue& value);
// The service's number through the one rounding rule (`scale` decimals); missing or unreadable reads as 0.
double parseStockDecimal(const QJsonValue& value, int scale = 3);

// A quantity in thousandths; none when the value is no number.
std::optional<qint64> stockThousandths(const QJsonValue& value);
// A quantity given as a double (a caller's own list) in thousandths.
std::optional<qint64> stockThousandthsOf(double quantity);
// Thousandths as the double the service reads (1500 → 1.5).
double stockQuantityValue(qint64 thousandths);

// The one writer of quantities: the digits with `mark` before the decimals, trailing zeros and then a
// lone mark dropped, no thousands grouping (1500 → "1,5", 3000 → "3", 10000 → "10", -250 → "-0,25").
QString formatStockThousandths(qint64 thousandths, QChar mark = u',');
// A value from the service rounded to `scale` decimals and written that way; "0" when it is no number.
QString formatStockQuantity(const QJsonValue& value, int scale = 3);

// A quantity as a whole number, halves away from zero (7.5 → 8, the text "2,6" → 3); 0 for anything
// that is no number.
qint64 parseStockQuantity(const QJsonValue& value);

// What a quantity field holds: a value in thousandths, or the message that explains why the text is no
// quantity. An empty text is neither (the field decides whether it may be empty).
struct StockQuantityInput
{
    std::optional<qint64> thousandths;
    std::optional<QString> error;

    bool isEmpty() const { return !thousandths && !error; }
};

// Reads a typed quantity: digits with "," (or a single ".") before the decimals, rounded to thousandths.
// A "." followed by exactly three digits ("1.500") is refused: it reads as 1,5 to some and as 1500 to
// others. Several marks ("1.234,5", "1.2.3") and anything else that is not a number are refused too.
StockQuantityInput readStockQuantityInput(const QString& text);
// The thousandths of a typed quantity; none for an empty or refused text.
std::optional<qint64> stockQuantityFromInput(const QString& text);

} // namespace oravela
