/*
 * Derives the stock quantity, the cost per stock unit, the labels and the approval state of one
 * invoice line from its text fields. Nothing derived is stored: each getter parses the texts
 * again, so an edit shows at once in the values built on it. Quantities and factors are whole
 * thousandths and money is whole micro-reais, so sums stay in integers, and stockDivideRounded
 * removes or restores the extra scale. Unreadable quantities fall to 0, which ready() then
 * refuses.
 */
#include "features/stock/models/stock_ai_import_line.h"

#include "core/utils/money_text.h"
#include "features/stock/stock_money.h"
#include "features/stock/stock_numbers.h"

#include <QJsonArray>

namespace oravela {

namespace {

constexpr qint64 thousand = 1000;

// Micro-reais with grouping and 2 to 6 decimals ("1.234,5", "3,333333").
QString importMicrosText(qint64 micros)
{
    const qint64 absolute = micros < 0 ? -micros : micros;
    // The remainder is padded to six digits before zeros are cut from the end, so 2500000 gives
    // "500000", then "50", and the text is "2,50". At least two decimals stay.
    QString decimals = QStringLiteral("%1").arg(absolute % 1000000, 6, 10, QChar(u'0'));
    while (decimals.size() > 2 && decimals.endsWith(u'0'))
        decimals.chop(1);
    // The sign is added apart because whole division drops it below one real: -500000 / 1000000 is
    // 0.
    const QString sign = micros < 0 ? QStringLiteral("-") : QString();
    return sign + groupThousands(QString::number(absolute / 1000000)) + u',' + decimals;
}

QString importGroupedThousandths(qint64 thousandths)
{
    const QString plain = formatStockThousandths(thousandths < 0 ? -thousandths : thousandths);
    // Only the part before the comma is grouped; a text without a comma is all whole part.
    const qsizetype comma = plain.indexOf(u',');
    const QString whole = comma < 0 ? plain : plain.left(comma);
    const QString rest = comma < 0 ? QString() : plain.mid(comma);
    return (thousandths < 0 ? QStringLiteral("-") : QString()) + groupThousands(whole) + rest;
}

} // namespace

qint64 stockDivideRounded(qint64 numerator, qint64 denominator)
{
    const qint64 absolute = numerator < 0 ? -numerator : numerator;
    // Rounding works on the absolute value and the sign comes back afterwards, so 5 / 2 gives 3
    // and -5 / 2 gives -3. Doubling the remainder compares it with half the denominator without
    // fractions.
    const qint64 quotient = absolute / denominator + (2 * (absolute % denominator) >= denominator ? 1 : 0);
    return numerator < 0 ? -quotient : quotient;
}

qint64 StockAiImportLine::quantityThousandths() const { return stockQuantityFromInput(quantityText).value_or(0); }

qint64 StockAiImportLine::factorThousandths() const { return stockQuantityFromInput(unitsPerPurchaseText).value_or(0); }

qint64 StockAiImportLine::stockQuantityThousandths() const
{
    // Both operands are in thousandths, so the product carries 1000 once too often: 2 boxes of 12
    // are 2000 * 12000 = 24000000, divided to 24000, which is 24 units.
    return stockDivideRounded(quantityThousandths() * factorThousandths(), thousand);
}

std::optional<qint64> StockAiImportLine::unitCostMicros() const { return parseStockUnitCostInput(unitCostText); }

std::optional<qint64> StockAiImportLine::stockUnitCostMicros() const
{
    const std::optional<qint64> cost = unitCostMicros();
    const qint64 factor = factorThousandths();
    // The factor check also keeps zero out of the division below.
    if (!cost || factor <= 0)
        return std::nullopt;
    // The cost is scaled up first to cancel the factor's thousandths: 10000000 micro-reais over a
    // factor of 3000 gives 3333333, shown as "3,333333".
    return stockDivideRounded(*cost * thousand, factor);
}

qint64 StockAiImportLine::lineTotalMicros() const
{
    return stockLineMicros(unitCostMicros().value_or(0), quantityThousandths()).value_or(0);
}

bool StockAiImportLine::factorIsOne() const { return factorThousandths() == thousand; }

QString StockAiImportLine::unitOrDefault() const
{
    const QString unit = itemUnit.trimmed();
    return unit.isEmpty() ? QStringLiteral("un") : unit;
}

QString StockAiImportLine::stockQuantityLabel() const
{
    const QString quantity = importGroupedThousandths(stockQuantityThousandths());
    const QString unit = itemUnit.trimmed();
    // A blank unit leaves the number bare here, while unitOrDefault would write "un".
    return unit.isEmpty() ? quantity : quantity + u' ' + unit;
}

std::optional<QString> StockAiImportLine::conversionNote() const
{
    if (factorIsOne())
        return std::nullopt;
    return QStringLiteral("Conversão da compra: %1 unidades da nota x %2 %3 = %4.")
        .arg(formatStockThousandths(quantityThousandths()), formatStockThousandths(factorThousandths()),
            unitOrDefault(), stockQuantityLabel());
}

QString StockAiImportLine::stockUnitCostLabel() const { return importMicrosText(stockUnitCostMicros().value_or(0)); }

bool StockAiImportLine::hitsExistingLot() const
{
    // The lot found by the scan counts only while the line still has the item and batch it was
    // scanned for; changing either one ends the hit and the need for a decision.
    return existingLot.has_value() && itemId == scannedItemId && batchText.trimmed() == scannedBatch;
}

// Either answer, true or false, is a decision; only an unset value keeps the line waiting.
bool StockAiImportLine::lotDecided() const { return !hitsExistingLot() || updateCostOnly.has_value(); }

bool StockAiImportLine::ready() const
{
    // A missing cost does not hold the line back, and whether it was already posted is not looked
    // at here.
    return !itemId.isEmpty() && quantityThousandths() > 0 && factorThousandths() > 0 && confirmed && lotDecided();
}

QString StockAiImportLine::shownName() const { return itemName.isEmpty() ? readName : itemName; }

QString savedPurchaseFactor(const QJsonObject& item)
{
    // A missing, unreadable, zero or negative factor falls back to 1000 thousandths, one stock
    // unit per invoice unit.
    const std::optional<qint64> factor = stockThousandths(item.value(u"last_units_per_purchase"));
    return formatStockThousandths(factor && *factor > 0 ? *factor : thousand);
}

bool stockItemKnowsName(const QJsonObject& item, const QString& name)
{
    const QString wanted = name.trimmed().toLower();
    if (wanted.isEmpty())
        return true;
    // Absent names become empty strings, which cannot match because the wanted name is not empty
    // at this point.
    QStringList names { item.value(u"name").toString(), item.value(u"technical_name").toString() };
    for (const QJsonValue& alternate : item.value(u"alternate_names").toArray())
        names.append(alternate.toString());
    for (const QString& known : names) {
        if (known.trimmed().toLower() == wanted)
            return true;
    }
    return false;
}

} // namespace oravela
