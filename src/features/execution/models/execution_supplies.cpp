/*
 * Holds the material lines of an execution and builds the draft and execution JSON from them. A
 * line keeps its record as loaded, with the typed quantity and chosen lot beside it. Component
 * amounts and lots live in two maps keyed by kit and component id; without an entry there, the
 * amount follows the line's quantity and the lot is the default one. load() starts afresh, and
 * restoreDraft() then lays a stored draft over the lines. Row numbers are list positions: they
 * must be in range, and removing a line shifts those after it.
 */
#include "features/execution/models/execution_supplies.h"

#include "features/execution/models/execution_composition.h"
#include "features/execution/models/execution_lots.h"
#include "features/execution/models/execution_numbers.h"

#include <QJsonValue>

#include <algorithm>

namespace oravela {

namespace {

// Also written by executionSupplyFromStockItem, so a picked item without a category lands in the
// same section; sections() relies on this text to sort that section last.
const QString suppliesNoCategory = QStringLiteral("Sem categoria");

// An empty result means the material is not linked to stock. Such a line is left out of the draft
// and of executeEntries().
QString suppliesItemId(const QJsonObject& record)
{
    return record.value(u"stock_item_id").isString() ? record.value(u"stock_item_id").toString() : QString();
}

QString suppliesCategory(const QJsonObject& record)
{
    const QString category = readText(record, u"category").trimmed();
    return category.isEmpty() ? suppliesNoCategory : category;
}

} // namespace

// Default lots are judged against m_today, so the day has to be set before loading.
void ExecutionSupplies::load(const JsonList& records)
{
    m_lines.clear();
    m_kitQty.clear();
    m_kitLots.clear();
    for (const QJsonObject& record : records) {
        const std::optional<double> planned = executionNumber(record.value(u"quantity"));
        // An unreadable planned quantity leaves the field empty instead of showing 0.
        m_lines.append({ record, planned ? executionQuantityText(*planned) : QString(),
            defaultLotId(executionMapList(record.value(u"lots")), m_today) });
    }
}

double ExecutionSupplies::quantity(int row) const { return executionQuantity(m_lines.at(row).quantityText); }

void ExecutionSupplies::setQuantityText(int row, const QString& text)
{
    m_lines[row].quantityText = text;
    // Component amounts set by hand are dropped, so they follow the new quantity again.
    resetComponents(row);
}

QString ExecutionSupplies::step(int row, int delta)
{
    // Stepping down stops at zero: 1 with a delta of -2 gives "0". An empty field counts as 0, so
    // a step up gives "1".
    const QString text = executionQuantityText(std::max(0.0, quantity(row) + delta));
    setQuantityText(row, text);
    return text;
}

void ExecutionSupplies::setLot(int row, std::optional<QString> lotId) { m_lines[row].lotId = std::move(lotId); }

void ExecutionSupplies::remove(int row)
{
    // The kit id has to be read while the line still exists; otherwise its component choices would
    // stay in the maps and return if the same kit were added again.
    const QString kitId = kitIdOf(row);
    if (!kitId.isEmpty()) {
        // The separator belongs to the prefix, so removing kit "1" leaves the entries of kit "12"
        // alone.
        const QString prefix = kitId + QStringLiteral("::");
        m_kitQty.removeIf([&prefix](const auto& entry) { return entry.key().startsWith(prefix); });
        m_kitLots.removeIf([&prefix](const auto& entry) { return entry.key().startsWith(prefix); });
    }
    m_lines.removeAt(row);
}

void ExecutionSupplies::append(QJsonObject record, double quantity)
{
    // The lot is picked before the record is moved into the line; afterwards its lots could not be
    // read.
    const std::optional<QString> lot = defaultLotId(executionMapList(record.value(u"lots")), m_today);
    m_lines.append({ std::move(record), executionQuantityText(quantity), lot });
}

QSet<QString> ExecutionSupplies::stockItemIds() const
{
    QSet<QString> ids;
    for (const ExecutionSupplyLine& line : m_lines)
        if (!suppliesItemId(line.record).isEmpty())
            ids.insert(suppliesItemId(line.record));
    return ids;
}

bool ExecutionSupplies::isKit(const QJsonObject& record)
{
    return readText(record, u"unit") == u"kit" || !executionMapList(record.value(u"kit_components")).isEmpty();
}

QString ExecutionSupplies::kitKey(const QString& kitId, const QString& componentId)
{
    return kitId + QStringLiteral("::") + componentId;
}

double ExecutionSupplies::componentDefault(int row, const QJsonObject& component) const
{
    // The component's quantity is per kit: 2 per kit with 3 kits gives 6.
    return executionNumber(component.value(u"quantity")).value_or(0.0) * quantity(row);
}

double ExecutionSupplies::componentQuantity(int row, const QJsonObject& component) const
{
    const QString key = kitKey(kitIdOf(row), suppliesItemId(component));
    // Presence in the map decides, not the value, so an amount set to 0 is kept and does not fall
    // back to the default.
    return m_kitQty.contains(key) ? m_kitQty.value(key) : componentDefault(row, component);
}

void ExecutionSupplies::setComponentQuantity(int row, const QJsonObject& component, double quantity)
{
    m_kitQty.insert(kitKey(kitIdOf(row), suppliesItemId(component)), std::max(0.0, quantity));
}

std::optional<QString> ExecutionSupplies::componentLot(int row, const QJsonObject& component) const
{
    const QString key = kitKey(kitIdOf(row), suppliesItemId(component));
    if (m_kitLots.contains(key))
        return m_kitLots.value(key);
    return defaultLotId(executionMapList(component.value(u"lots")), m_today);
}

void ExecutionSupplies::setComponentLot(int row, const QJsonObject& component, std::optional<QString> lotId)
{
    const QString key = kitKey(kitIdOf(row), suppliesItemId(component));
    if (lotId)
        m_kitLots.insert(key, *lotId);
    else
        m_kitLots.remove(key);
}

QJsonArray ExecutionSupplies::componentEntries(int row) const
{
    QJsonArray entries;
    // Kits without an id give no entries, as their components could not be matched on restore.
    if (kitIdOf(row).isEmpty())
        return entries;
    for (const QJsonObject& component : executionMapList(m_lines.at(row).record.value(u"kit_components"))) {
        if (!component.value(u"stock_item_id").isString())
            continue;
        const std::optional<QString> lot = componentLot(row, component);
        entries.append(QJsonObject { { "stock_item_id", suppliesItemId(component) },
            { "quantity", componentQuantity(row, component) }, { "lot_id", lot ? QJsonValue(*lot) : QJsonValue() } });
    }
    return entries;
}

bool ExecutionSupplies::hasInsufficientStock() const
{
    for (int row = 0; row < size(); ++row) {
        // A stock that is not a number is unknown and never counts as insufficient.
        const std::optional<double> stock = m_lines.at(row).record.value(u"current_stock").isDouble()
            ? std::optional(m_lines.at(row).record.value(u"current_stock").toDouble())
            : std::nullopt;
        // Stock equal to the quantity is enough: with 3 in stock, 3 passes and 4 does not.
        if (quantity(row) > 0 && stock && *stock < quantity(row))
            return true;
    }
    return false;
}

std::optional<int> ExecutionSupplies::firstOutOfStock() const
{
    for (int row = 0; row < size(); ++row) {
        const QJsonValue stock = m_lines.at(row).record.value(u"current_stock");
        // Stricter than hasInsufficientStock(): 2 in stock for a quantity of 3 is insufficient but
        // not out of stock.
        if (quantity(row) > 0 && stock.isDouble() && stock.toDouble() <= 0)
            return row;
    }
    return std::nullopt;
}

// The sections hold row numbers, so they have to be rebuilt after a line is added or removed.
QList<ExecutionMaterialSection> ExecutionSupplies::sections() const
{
    QList<ExecutionMaterialSection> sections;
    ExecutionMaterialSection kits { QStringLiteral("Kits"), {} };
    for (int row = 0; row < size(); ++row) {
        if (isKit(m_lines.at(row).record)) {
            kits.rows.append(row);
            continue;
        }
        const QString title = suppliesCategory(m_lines.at(row).record);
        auto found = std::find_if(
            sections.begin(), sections.end(), [&title](const auto& section) { return section.title == title; });
        if (found == sections.end())
            sections.append({ title, { row } });
        else
            found->rows.append(row);
    }
    std::stable_sort(sections.begin(), sections.end(), [](const auto& a, const auto& b) {
        // When just one of the two is the section without category, it goes last whatever its
        // title.
        if ((a.title == suppliesNoCategory) != (b.title == suppliesNoCategory))
            return b.title == suppliesNoCategory;
        return a.title.toLower() < b.title.toLower();
    });
    // Added after sorting, so the kits close the list, even behind the section without category.
    if (!kits.rows.isEmpty())
        sections.append(kits);
    return sections;
}

QJsonObject ExecutionSupplies::draftQuantities() const
{
    QJsonObject quantities;
    for (const ExecutionSupplyLine& line : m_lines) {
        // Read with executionNumber() rather than quantity(), which turns an empty text into 0. An
        // empty field is left out of the draft, while a typed 0 is stored.
        const std::optional<double> typed = executionNumber(line.quantityText);
        if (!suppliesItemId(line.record).isEmpty() && typed)
            quantities.insert(suppliesItemId(line.record), *typed);
    }
    return quantities;
}

QJsonObject ExecutionSupplies::draftKits() const
{
    QJsonObject kits;
    for (int row = 0; row < size(); ++row) {
        const QJsonArray entries = componentEntries(row);
        if (!entries.isEmpty())
            kits.insert(kitIdOf(row), entries);
    }
    return kits;
}

QJsonObject ExecutionSupplies::draftLots() const
{
    QJsonObject lots;
    for (const ExecutionSupplyLine& line : m_lines)
        if (!suppliesItemId(line.record).isEmpty())
            lots.insert(suppliesItemId(line.record), line.lotId ? QJsonValue(*line.lotId) : QJsonValue());
    return lots;
}

QJsonArray ExecutionSupplies::draftAdded() const
{
    QJsonArray added;
    for (const ExecutionSupplyLine& line : m_lines)
        if (line.record.value(u"is_new").toBool() && !suppliesItemId(line.record).isEmpty())
            added.append(line.record);
    return added;
}

void ExecutionSupplies::restoreDraft(const QJsonObject& draft)
{
    const QSet<QString> present = stockItemIds();
    // Added materials come back first, with quantity 0, so the loop below can give them their
    // stored quantity and lot. One whose id is already on a line is not added twice.
    for (const QJsonObject& record : executionMapList(draft.value(u"added_materials")))
        if (!present.contains(suppliesItemId(record)) && !suppliesItemId(record).isEmpty())
            append(record, 0);
    const QJsonObject quantities = readMap(draft, u"quantities");
    const QJsonObject kits = readMap(draft, u"kit_components");
    const QJsonObject lots = readMap(draft, u"lots");
    for (ExecutionSupplyLine& line : m_lines) {
        const QJsonValue stored = quantities.value(suppliesItemId(line.record));
        if (!suppliesItemId(line.record).isEmpty() && stored.isDouble())
            line.quantityText = executionQuantityText(stored.toDouble());
        // A missing key reads as undefined, which matches neither branch and leaves the lot as it
        // was.
        const QJsonValue lot = lots.value(suppliesItemId(line.record));
        if (lot.isString())
            line.lotId = lot.toString();
        else if (lot.isNull())
            line.lotId.reset();
    }
    for (auto kit = kits.begin(); kit != kits.end(); ++kit) {
        for (const QJsonObject& entry : executionMapList(kit.value())) {
            if (!entry.value(u"stock_item_id").isString())
                continue;
            const QString key = kitKey(kit.key(), entry.value(u"stock_item_id").toString());
            // The draft also stores amounts that were merely defaults, so after a restore they
            // count as set by hand until the line's quantity changes.
            if (entry.value(u"quantity").isDouble())
                m_kitQty.insert(key, entry.value(u"quantity").toDouble());
            if (entry.value(u"lot_id").isString())
                m_kitLots.insert(key, entry.value(u"lot_id").toString());
        }
    }
}

QJsonArray ExecutionSupplies::executeEntries() const { return entries(false); }

QJsonArray ExecutionSupplies::screenEntries() const { return entries(true); }

QJsonArray ExecutionSupplies::entries(bool withUnlinked) const
{
    QJsonArray entries;
    for (int row = 0; row < size(); ++row) {
        const QJsonObject& record = m_lines.at(row).record;
        const bool linked = !suppliesItemId(record).isEmpty();
        // Lines without a positive quantity are left out in both modes; withUnlinked adds
        // materials that have no stock item.
        if (quantity(row) <= 0 || (!linked && !withUnlinked))
            continue;
        QJsonObject entry { { "item_name", readText(record, u"item_name") }, { "quantity", quantity(row) },
            { "unit", readText(record, u"unit") } };
        if (linked)
            entry.insert("stock_item_id", suppliesItemId(record));
        // Without a chosen lot the key is absent here, whereas kit components carry an explicit
        // null.
        if (m_lines.at(row).lotId)
            entry.insert("lot_id", *m_lines.at(row).lotId);
        const QJsonArray components = componentEntries(row);
        if (!components.isEmpty())
            entry.insert("kit_components", components);
        entries.append(entry);
    }
    return entries;
}

QString ExecutionSupplies::kitIdOf(int row) const { return suppliesItemId(m_lines.at(row).record).trimmed(); }

void ExecutionSupplies::resetComponents(int row)
{
    const QString kitId = kitIdOf(row);
    if (kitId.isEmpty())
        return;
    const QString prefix = kitId + QStringLiteral("::");
    // Only the amounts are reset; the lots chosen for the components stay.
    m_kitQty.removeIf([&prefix](const auto& entry) { return entry.key().startsWith(prefix); });
}

} // namespace oravela
