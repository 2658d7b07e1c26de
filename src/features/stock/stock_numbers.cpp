/*
 * Reads stock numbers from JSON values or typed text and writes them back as decimal text.
 * Rounding goes through stockFixedText, which prints a value with a set number of decimals; the
 * double and integer forms are then parsed from those digits, so they agree on which way a half
 * goes. Service values enter through parseStockAmount and typed text through
 * readStockQuantityInput, and both rely on the same pattern to admit a text. A missing number
 * travels as an empty optional until a function with a plain return type turns it into 0.
 */
#include "features/stock/stock_numbers.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace oravela {

namespace {

// Optional sign, digits, at most one decimal mark; at least one digit.
const QRegularExpression& stockNumberPattern()
{
    // Accepts "5", "5," and ",5", but neither a lone "," nor "1.234,5", which has two marks.
    static const QRegularExpression pattern(QStringLiteral("^[+-]?(\\d+([.,]\\d*)?|[.,]\\d+)$"));
    return pattern;
}

std::optional<double> stockNumberFromText(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (!stockNumberPattern().match(trimmed).hasMatch())
        return std::nullopt;
    bool ok = false;
    // The C locale reads "." whatever the user's language. The pattern let at most one mark
    // through, so the replacement cannot produce two points.
    const double value = QLocale::c().toDouble(QString(trimmed).replace(u',', u'.'), &ok);
    // The pattern sets no length limit, so a digit run too large for a double is turned away here.
    return ok && std::isfinite(value) ? std::optional(value) : std::nullopt;
}

// Drops trailing zeros of the decimals, then a lone point, and puts `mark` for the point.
QString trimmedStockDecimals(QString fixed, QChar mark)
{
    // Without a point the zeros belong to the whole part: "10" must not become "1".
    if (!fixed.contains(u'.'))
        return fixed;
    while (fixed.endsWith(u'0'))
        fixed.chop(1);
    if (fixed.endsWith(u'.'))
        fixed.chop(1);
    // A small negative rounds to a signed zero: -0.0004 at scale 3 gives "-0.000", which the steps
    // above cut to "-0".
    if (fixed == u"-0")
        fixed = QStringLiteral("0");
    return fixed.replace(u'.', mark);
}

} // namespace

QString stockFixedText(double value, int scale)
{
    if (!std::isfinite(value))
        return {};
    return QLocale::c().toString(value, 'f', scale);
}

double roundStockDecimal(double value, int scale)
{
    const QString fixed = stockFixedText(value, scale);
    // Infinity and NaN have no fixed text and come back unchanged.
    return fixed.isEmpty() ? value : QLocale::c().toDouble(fixed);
}

std::optional<qint64> scaledStockInteger(double value, int scale)
{
    QString fixed = stockFixedText(value, scale);
    if (fixed.isEmpty())
        return std::nullopt;
    // Dropping the point multiplies by 10^scale without binary arithmetic: 0.0625 at scale 3 is
    // "0.063", then "0063", then 63.
    fixed.remove(u'.');
    bool ok = false;
    const qint64 scaled = fixed.toLongLong(&ok);
    return ok ? std::optional(scaled) : std::nullopt;
}

std::optional<double> parseStockAmount(const QJsonValue& value)
{
    if (value.isDouble())
        return std::isfinite(value.toDouble()) ? std::optional(value.toDouble()) : std::nullopt;
    if (value.isString())
        return stockNumberFromText(value.toString());
    return std::nullopt;
}

double parseStockDecimal(const QJsonValue& value, int scale)
{
    const std::optional<double> amount = parseStockAmount(value);
    return amount ? roundStockDecimal(*amount, scale) : 0.0;
}

std::optional<qint64> stockThousandths(const QJsonValue& value)
{
    const std::optional<double> amount = parseStockAmount(value);
    return amount ? scaledStockInteger(*amount, 3) : std::nullopt;
}

std::optional<qint64> stockThousandthsOf(double quantity) { return scaledStockInteger(quantity, 3); }

double stockQuantityValue(qint64 thousandths) { return double(thousandths) / 1000.0; }

QString formatStockThousandths(qint64 thousandths, QChar mark)
{
    const bool negative = thousandths < 0;
    // Subtracting in unsigned arithmetic also negates the lowest qint64, whose magnitude does not
    // fit a signed one.
    const quint64 magnitude = negative ? quint64(0) - quint64(thousandths) : quint64(thousandths);
    // The remainder is padded to three digits, so 1005 gives "1.005" and not "1.5".
    const QString fixed = QStringLiteral("%1%2.%3")
                              .arg(negative ? QStringLiteral("-") : QString())
                              .arg(magnitude / 1000)
                              .arg(magnitude % 1000, 3, 10, QLatin1Char('0'));
    return trimmedStockDecimals(fixed, mark);
}

QString formatStockQuantity(const QJsonValue& value, int scale)
{
    const std::optional<double> amount = parseStockAmount(value);
    if (!amount)
        return QStringLiteral("0");
    return trimmedStockDecimals(stockFixedText(*amount, scale), u',');
}

qint64 parseStockQuantity(const QJsonValue& value)
{
    if (value.isString()) {
        bool ok = false;
        // A whole-number text is read directly as an integer, because a double would lose digits
        // above 2^53.
        const qint64 whole = value.toString().trimmed().toLongLong(&ok);
        if (ok)
            return whole;
    }
    const std::optional<double> amount = parseStockAmount(value);
    return amount ? scaledStockInteger(*amount, 0).value_or(0) : 0;
}

StockQuantityInput readStockQuantityInput(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    static const QRegularExpression ambiguousPoint(QStringLiteral("^\\d+\\.\\d{3}$"));
    if (ambiguousPoint.match(trimmed).hasMatch())
        return { std::nullopt, QStringLiteral("Use vírgula para os decimais (1,5) e não use ponto de milhar (1500).") };
    // The shared pattern allows a sign, so signed input is refused here, before it is parsed.
    const std::optional<double> value
        = trimmed.startsWith(u'-') || trimmed.startsWith(u'+') ? std::nullopt : stockNumberFromText(trimmed);
    const std::optional<qint64> thousandths = value ? scaledStockInteger(*value, 3) : std::nullopt;
    // Also reached by a number whose thousandths do not fit a qint64.
    if (!thousandths)
        return { std::nullopt, QStringLiteral("Quantidade inválida: use só números e uma vírgula, como 2,5.") };
    return { thousandths, std::nullopt };
}

std::optional<qint64> stockQuantityFromInput(const QString& text) { return readStockQuantityInput(text).thousandths; }

} // namespace oravela
