/*
 * Applies the review's changes to the lines: adding and removing them, and giving them an item by
 * choice, by creation or by barcode. Methods that edit a line look it up by key and return quietly
 * when it is gone. A chosen or created item is also passed on to lines with the same read name
 * that have no item yet; one found by barcode is not. Item, purchase factor and confirmation must
 * stay in step, so they are set together.
 */
#include "core/json/json_read.h"
#include "core/utils/search_fold.h"
#include "features/stock/models/stock_ai_import.h"
#include "features/stock/stock_money.h"
#include "features/stock/stock_numbers.h"

#include <QJsonArray>

#include <algorithm>

// The review's and the line editor's changes to the lines. A posted line is locked: nothing here touches it.

namespace oravela {

namespace {

QString editedItemId(const QJsonObject& item) { return jsonIdAsString(item.value(u"id")).value_or(QString()); }

// Ignores case and outer spaces, so "Luva M " and "luva m" are twins. Accents still count.
QString importTwinKey(const QString& readName) { return readName.trimmed().toLower(); }

// Copies only what identifies the item. Factor, location and match state are left to the callers,
// which treat them differently.
void importTakeItem(StockAiImportLine& line, const QJsonObject& item)
{
    line.itemId = editedItemId(item);
    line.itemName = item.value(u"name").toString();
    line.itemUnit = item.value(u"unit").toString();
    line.itemSearchText = line.itemName;
}

} // namespace

int StockAiImport::addLine(StockAiImportLine line)
{
    // Keys come from a counter and are not reused after a removal, so an old key cannot reach
    // another line.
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
    const QString id = item ? editedItemId(*item) : QString();
    // Must compare before importTakeItem() overwrites the id. Choosing the same item again keeps
    // the factor the user typed; clearing the item resets it to 1.
    if (id != line->itemId || !item)
        line->unitsPerPurchaseText = item ? savedPurchaseFactor(*item) : QStringLiteral("1");
    if (!item) {
        line->itemId.clear();
        line->itemName.clear();
        line->itemUnit.clear();
        line->itemSearchText.clear();
        line->learnName = false;
        // Without its item, a line that began as a similar match needs confirming again; other
        // lines stay confirmed.
        line->confirmed = !line->similarMatch;
        return;
    }
    importTakeItem(*line, *item);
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
    // Asked before take() removes the entry. The three form answers are taken out of the object so
    // that they do not end up in the catalogue with the item.
    const bool formQuantity = created.contains(u"_nf_quantity");
    const QString quantity = created.take(u"_nf_quantity").toString().trimmed();
    const QJsonValue batch = created.take(u"_nf_batch");
    const QJsonValue expiry = created.take(u"_nf_expiry");
    m_items.append(created);
    // Reordering is harmless to the lines, which hold the item's id and texts and not its
    // position.
    std::stable_sort(m_items.begin(), m_items.end(), [](const QJsonObject& a, const QJsonObject& b) {
        return a.value(u"name").toString() < b.value(u"name").toString();
    });
    importTakeItem(*line, created);
    if (formQuantity) {
        if (!quantity.isEmpty() && stockQuantityFromInput(quantity)) {
            // The form counts stock units: a line with a factor becomes a line of stock units, so what is
            // posted is what was confirmed there, at the same cost per stock unit.
            if (!line->factorIsOne()) {
                // The cost per stock unit has to be read while the old factor still applies. A box
                // of 10 at R$ 50,00, confirmed as 20 units, becomes 20 units at R$ 5,00 with
                // factor 1.
                line->unitCostText = line->stockUnitCostMicros() ? formatStockMicrosInput(*line->stockUnitCostMicros())
                                                                 : line->unitCostText;
                line->unitsPerPurchaseText = QStringLiteral("1");
            }
            line->quantityText = quantity;
        }
        if (batch.isString())
            line->batchText = batch.toString();
        const QDate date = QDate::fromString(expiry.toString().left(10), Qt::ISODate);
        // Unlike the batch, which stays when the form sends none, a missing or unreadable date
        // clears the line's expiry.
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
    const QString wanted = source ? importTwinKey(source->readName) : QString();
    // Lines without a read name have no twins; otherwise one choice would fill every nameless
    // line.
    if (wanted.isEmpty())
        return;
    const QString location = jsonIdAsString(item.value(u"location_id")).value_or(QString());
    for (StockAiImportLine& twin : m_lines) {
        // A line that already has an item is skipped, so an earlier choice is not overwritten.
        if (twin.key == key || twin.posted || !twin.itemId.isEmpty() || importTwinKey(twin.readName) != wanted)
            continue;
        importTakeItem(twin, item);
        twin.unitsPerPurchaseText = savedPurchaseFactor(item);
        if (!location.isEmpty())
            twin.locationId = location;
        // The source line alone decides whether the name is to be learnt, so twins do not repeat
        // it.
        twin.learnName = false;
        twin.matchConfidence = QStringLiteral("manual");
        twin.confirmed = true;
    }
}

void StockAiImport::takeItemByCode(int key, const QJsonObject& item, const QString& code)
{
    StockAiImportLine* line = this->line(key);
    if (!line || line->posted)
        return;
    line->readBarcode = code;
    if (editedItemId(item) != line->itemId)
        line->unitsPerPurchaseText = savedPurchaseFactor(item);
    importTakeItem(*line, item);
    line->learnName = !stockItemKnowsName(item, line->readName);
    line->matchConfidence = QStringLiteral("barcode");
    line->confirmed = true;
}

void StockAiImport::recordCode(int key, const QString& code)
{
    StockAiImportLine* line = this->line(key);
    if (!line || line->posted)
        return;
    line->readBarcode = code;
    // The catalogue in memory gets the code too, so it agrees with what was saved without being
    // loaded again.
    for (QJsonObject& held : m_items) {
        if (editedItemId(held) == line->itemId)
            held.insert("barcode", code);
    }
    line->matchConfidence = QStringLiteral("barcode");
    line->confirmed = true;
}

JsonList StockAiImport::itemOptions(const QString& query) const
{
    const QString wanted = foldSearchText(query.trimmed());
    if (wanted.isEmpty())
        return m_items;
    JsonList options;
    for (const QJsonObject& candidate : m_items) {
        QStringList words { candidate.value(u"name").toString(), candidate.value(u"technical_name").toString() };
        for (const QJsonValue& alternate : candidate.value(u"alternate_names").toArray())
            words.append(alternate.toString());
        // The names are joined by a space before the search, so a query may run from the end of
        // one into the start of the next.
        if (foldSearchText(words.join(u' ')).contains(wanted))
            options.append(candidate);
    }
    return options;
}

} // namespace oravela
