/*
 * Moves stock costs and prices between JSON values, typed text and whole micro-reais, and writes
 * them as money text. Service values enter through stockMicros and typed text through
 * parseStockUnitCostInput, both giving none when there is no usable amount. Unit costs are then
 * split by stockMoneyParts, which both the display and the input formats share, while totals are
 * first rounded by stockMicrosToCents. Rounding and scaling of amounts already in micro-reais stay
 * in integers, so no binary fraction creeps in.
 */
#include "features/stock/stock_money.h"

#include "core/json/json_read.h"
#include "core/utils/money_text.h"
#include "features/stock/stock_numbers.h"

#include <QJsonObject>
#include <QRegularExpression>
#include <QStringList>

#include <limits>

namespace oravela {

namespace {

// The no-break space keeps the sign and the number on one line.
const QString stockMoneyPrefix = QStringLiteral("R$\u00A0");
constexpr qint64 stockMicrosPerReal = 1000000;

// The whole reais and the decimals of an amount, the decimals cut to between 2 and 6 digits.
struct StockMoneyParts
{
    bool negative = false;
    QString reais;
    QString decimals;
};

StockMoneyParts stockMoneyParts(qint64 micros)
{
    StockMoneyParts parts;
    parts.negative = micros < 0;
    // Negating in unsigned arithmetic also works for the smallest qint64, whose positive
    // counterpart does not fit a qint64.
    const quint64 magnitude = parts.negative ? quint64(0) - quint64(micros) : quint64(micros);
    parts.reais = QString::number(magnitude / stockMicrosPerReal);
    // Padding to six digits keeps the leading zeros: 50000 micro-reais are "050000", then "05"
    // after the trim below, not "5".
    parts.decimals = QStringLiteral("%1").arg(magnitude % stockMicrosPerReal, 6, 10, QLatin1Char('0'));
    while (parts.decimals.size() > 2 && parts.decimals.endsWith(u'0'))
        parts.decimals.chop(1);
    if (parts.decimals == u"00" && parts.reais == u"0")
        parts.negative = false;
    return parts;
}

QString stockMoneyText(const StockMoneyParts& parts, const QString& decimals)
{
    return (parts.negative ? QStringLiteral("-") : QString()) + stockMoneyPrefix + groupThousands(parts.reais) + u','
        + decimals;
}

// Digits of whole reais and of decimals (any count) as micro-reais, the seventh decimal rounding half up.
std::optional<qint64> stockMicrosFromDigits(const QString& reais, const QString& decimals)
{
    bool ok = true;
    // Empty reais count as zero, so ",5" is half a real. Too many digits for 64 bits clear ok and
    // give none.
    const qint64 whole = reais.isEmpty() ? 0 : reais.toLongLong(&ok);
    qint64 micros = 0;
    if (!ok || __builtin_mul_overflow(whole, stockMicrosPerReal, &micros))
        return std::nullopt;
    // Missing digits are filled on the right: "5" becomes 500000 micro-reais, "3456" becomes
    // 345600.
    const qint64 fraction = QString(decimals.left(6)).leftJustified(6, u'0').toLongLong();
    const bool roundUp = decimals.size() > 6 && decimals.at(6) >= u'5';
    // The round-up may carry into the reais: "1" and "9999995" give 1000000 + 999999 + 1 =
    // 2000000.
    if (__builtin_add_overflow(micros, fraction + (roundUp ? 1 : 0), &micros))
        return std::nullopt;
    return micros;
}

} // namespace

std::optional<qint64> stockMicros(const QJsonValue& value)
{
    const std::optional<double> amount = parseStockAmount(value);
    return amount ? scaledStockInteger(*amount, 6) : std::nullopt;
}

double stockMicrosValue(qint64 micros) { return double(micros) / double(stockMicrosPerReal); }

qint64 stockMicrosToCents(qint64 micros)
{
    const qint64 cents = micros / stockMicrosPerCent;
    // Division truncates toward zero and the rest keeps the sign of the amount, hence one test for
    // each side: 12345600 leaves 5600 and gives 1235 cents, -15000 leaves -5000 and gives -2.
    const qint64 rest = micros % stockMicrosPerCent;
    if (rest * 2 >= stockMicrosPerCent)
        return cents + 1;
    if (rest * 2 <= -stockMicrosPerCent)
        return cents - 1;
    return cents;
}

std::optional<qint64> stockLineMicros(qint64 unitMicros, qint64 thousandths)
{
    // The product of two 64-bit numbers may need 128 bits, although the result fits again after
    // the division: 12345600 times 2500 thousandths is 30864000000, or 30864000 micro-reais.
    const __int128 product = __int128(unitMicros) * thousandths;
    __int128 whole = product / 1000;
    const __int128 rest = product % 1000;
    if (rest * 2 >= 1000)
        ++whole;
    else if (rest * 2 <= -1000)
        --whole;
    if (whole > std::numeric_limits<qint64>::max() || whole < std::numeric_limits<qint64>::min())
        return std::nullopt;
    return qint64(whole);
}

StockCostDisplay stockUnitCostDisplay(const QJsonValue& value)
{
    const std::optional<qint64> micros = stockMicros(value);
    if (!micros)
        return { std::nullopt, QStringLiteral("—") };
    const StockMoneyParts parts = stockMoneyParts(*micros);
    const QString full = stockMoneyText(parts, parts.decimals);
    // Three decimals still fit the cell, so there is nothing to cut and no tooltip. 12345600 has
    // four ("3456"), so the cell shows "12,345…" and the full text keeps "12,3456".
    if (parts.decimals.size() <= 3)
        return { std::nullopt, full };
    return { full, stockMoneyText(parts, parts.decimals.left(3)) + u'…' };
}

QString formatStockUnitCost(const QJsonValue& value)
{
    const std::optional<qint64> micros = stockMicros(value);
    if (!micros)
        return QStringLiteral("—");
    const StockMoneyParts parts = stockMoneyParts(*micros);
    return stockMoneyText(parts, parts.decimals);
}

QString formatStockCurrency(const QJsonValue& value, bool hidden)
{
    const std::optional<qint64> micros = stockMicros(value);
    return moneyFromCents(
        micros ? std::optional(stockMicrosToCents(*micros)) : std::nullopt, QStringLiteral("—"), hidden);
}

QString formatStockUnitCostInput(const QJsonValue& value)
{
    const std::optional<qint64> micros = stockMicros(value);
    return micros ? formatStockMicrosInput(*micros) : QString();
}

QString formatStockMicrosInput(qint64 micros)
{
    const StockMoneyParts parts = stockMoneyParts(micros);
    return (parts.negative ? QStringLiteral("-") : QString()) + parts.reais + u',' + parts.decimals;
}

std::optional<qint64> parseStockUnitCostInput(const QString& text)
{
    // The money field writes its amount after the currency sign.
    QString trimmed = text.trimmed();
    // trimmed() also removes the no-break space that stockMoneyPrefix puts after the sign.
    if (trimmed.startsWith(u"R$"))
        trimmed = trimmed.mid(2).trimmed();
    static const QRegularExpression withComma(QStringLiteral("^(\\d*|[1-9]\\d{0,2}(\\.\\d{3})+),(\\d*)$"));
    static const QRegularExpression grouped(QStringLiteral("^[1-9]\\d{0,2}(\\.\\d{3})+$"));
    static const QRegularExpression plain(QStringLiteral("^(\\d*)(\\.(\\d+))?$"));
    if (const QRegularExpressionMatch match = withComma.match(trimmed); match.hasMatch()) {
        const QString reais = match.captured(1).remove(u'.');
        // The pattern lets both sides be empty, so a lone "," has to be refused here; "12," and
        // ",5" pass.
        if (reais.isEmpty() && match.captured(3).isEmpty())
            return std::nullopt;
        return stockMicrosFromDigits(reais, match.captured(3));
    }
    // Must come before the plain pattern, which matches "1.234" as well and would read it as 1
    // real and 234 thousandths. "0.123" is not grouped, because a group cannot start with 0, and
    // goes on to the plain pattern as 123000 micro-reais.
    if (grouped.match(trimmed).hasMatch())
        return stockMicrosFromDigits(QString(trimmed).remove(u'.'), {});
    const QRegularExpressionMatch match = plain.match(trimmed);
    // The plain pattern also matches an empty text, which must give none and not zero.
    if (!match.hasMatch() || (match.captured(1).isEmpty() && match.captured(3).isEmpty()))
        return std::nullopt;
    return stockMicrosFromDigits(match.captured(1), match.captured(3));
}

std::optional<QString> unitCostInputError(const QString& text)
{
    // A blank field is no error, but "R$" alone is, and so is an amount too large for micro-reais.
    if (text.trimmed().isEmpty() || parseStockUnitCostInput(text))
        return std::nullopt;
    return QStringLiteral("Valor inválido: use vírgula para os centavos, como 1.234,50.");
}

std::optional<QString> saleOutcomeNotice(const QJsonValue& sale)
{
    if (!sale.isObject())
        return std::nullopt;
    const QJsonObject map = sale.toObject();
    QStringList parts;
    // A missing or unreadable quantity counts as zero and leaves the plan out of the notice.
    const qint64 planned = stockThousandths(map.value(u"plan_quantity")).value_or(0);
    if (planned > 0) {
        QString part = formatStockThousandths(planned) + QStringLiteral(" descontado do plano");
        const QString title = readText(map, u"plan_title");
        if (!title.isEmpty())
            part += u' ' + title;
        parts.append(part);
    }
    if (const std::optional<qint64> cents = jsonWholePart(map.value(u"receivable_amount_cents")))
        parts.append(
            QStringLiteral("pendência de ") + formatCents(*cents) + QStringLiteral(" no financeiro do paciente"));
    if (parts.isEmpty())
        return std::nullopt;
    return QStringLiteral("Venda registrada: ") + parts.join(QStringLiteral(" e ")) + u'.';
}

} // namespace oravela
