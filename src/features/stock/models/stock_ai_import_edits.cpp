#include "features/stock/models/stock_ai_import.h"

#include "core/json/json_read.h"
#include "features/stock/stock_money.h"
#include "features/stock/stock_numbers.h"

#include <QJsonArray>

#include <algorithm>

// The review's and the line editor's changes to the lines. A posted line is locked: nothing here touches it.

namespace oravela {

namespace {

QString idOf(const QJsonObject& item) { return jsonIdAsString(item.value(u"id")).value_or(QString()); }

QString twinKey(const QString& readName) { return readName.trimmed().toLower(); }

void takeItem(StockAiImportLine& line, const QJsonObject& item)
{
    line.itemId = idOf(item);
    line.itemName = item.value(u"name").toString();
    line.itemUnit = item.value(u"unit").toString();
    line.itemSearchText = line.itemName;
}

} // namespace

int StockAiImport::addLine(StockAiImportLine line)
{
    line.key = m_nextKey++;
    m_lines.push_back(std::move(line));
    return m_lines.back().key;
}

void StockAiImport::removeLine(int key)
{
    std::erase_if(m_lines, [key](const StockAiImportLine& line) { return line.key == key && !line.posted; });
}

void StockAiImport::selectItem(int key, const std::optional<QJsonObject>& item)
{
    StockAiImportLine* line = this->line(key);
    if (!line || line->posted)
        return;
    const QString id = item ? idOf(*item) : QString();
    if (id != line->itemId || !item)
        line->unitsPerPurchaseText = item ? savedPurchaseFactor(*item) : QStringLiteral("1");
    if (!item) {
        line->itemId.clear();
        line->itemName.clear();
        line->itemUnit.clear();
        line->itemSearchText.clear();
        line->learnName = false;
        line->confirmed = !line->similarMatch;
        return;
    }
    takeItem(*line, *item);
    const QString location = jsonIdAsString(item->value(u"location_id")).value_or(QString());
    if (!location.isEmpty())
        line->locationId = location;
    line->learnName = !stockItemKnowsName(*item, line->readName);
    line->confirmed = true;
    if (line->matchConfidence == u"none" || line->matchConfidence == u"low")
        line->matchConfidence = QStringLiteral("manual");
    applyItemToTwinLines(key, *item);
}

void StockAiImport::validateSimilar(int key)
{
    StockAiImportLine* line = this->line(key);
    if (!line || line->posted || line->itemId.isEmpty())
        return;
    line->confirmed = true;
    if (const std::optional<QJsonObject> known = item(line->itemId))
        line->learnName = !stockItemKnowsName(*known, line->readName);
}

void StockAiImport::applyCreatedItem(int key, QJsonObject created)
{
    StockAiImportLine* line = this->line(key);
    if (!line || line->posted)
        return;
    const bool formQuantity = created.contains(u"_nf_quantity");
    const QString quantity = created.take(u"_nf_quantity").toString().trimmed();
    const QJsonValue batch = created.take(u"_nf_batch");
    const QJsonValue expiry = created.take(u"_nf_expiry");
    m_items.append(created);
    std::stable_sort(m_items.begin(), m_items.end(), [](const QJsonObject& a, const QJsonObject& b) {
        return a.value(u"name").toString() < b.value(u"name").toString();
    });
    takeItem(*line, created);
    if (formQuantity) {
        if (!quantity.isEmpty() && stockQuantityFromInput(quantity)) {
            // The form counts stock units: a line with a factor becomes a line of stock units, so what is
            // posted is what was confirmed there, at the same cost per stock unit.
            if (!line->factorIsOne()) {
                line->unitCostText = line->stockUnitCostMicros()
                    ? formatStockMicrosInput(*line->stockUnitCostMicros())
                    : line->unitCostText;
                line->unitsPerPurchaseText = QStringLiteral("1");
            }
            line->quantityText = quantity;
        }
        if (batch.isString())
            line->batchText = batch.toString();
        const QDate date = QDate::fromString(expiry.toString().left(10), Qt::ISODate);
        line->expiry = date.isValid() ? std::optional<QDate>(date) : std::nullopt;
    }
    line->learnName = false;
    line->matchConfidence = QStringLiteral("manual");
    line->confirmed = true;
    applyItemToTwinLines(key, created);
}

void StockAiImport::applyItemToTwinLines(int key, const QJsonObject& item)
{
    const StockAiImportLine* source = line(key);
    const QString wanted = source ? twinKey(source->readName) : QString();
    if (wanted.isEmpty())
        return;
    const QString location = jsonIdAsString(item.value(u"location_id")).value_or(QString());
    for (StockAiImportLine& twin : m_lines) {
        if (twin.key == key || twin.posted || !twin.itemId.isEmpty() || twinKey(twin.readName) != wanted)
            continue;
        takeItem(twin, item);
        twin.unitsPerPurchaseText = savedPurchaseFactor(item);
        if (!location.isEmpty())
            twin.locationId = location;
        twin.learnName = false;
        twin.matchConfidence = QStringLiteral("manual");
        twin.confirmed = true;
    }
}

} // namespace oravela
