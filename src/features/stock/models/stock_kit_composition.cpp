/*
 * Holds a kit's component list between what the service answered and what a save has to send.
 * Candidates and components share one index of item records by id, while the order of the
 * components and their typed quantities are kept apart from it. Costs, the kit limit, the picker's
 * cart and the save calls are worked out from those texts at each call, so no total can go stale.
 * Record ids outlive a component's removal, which is how a save still knows what to delete. After
 * each call that went through, forgetRecord or rememberRecord has to be told, or the next
 * saveCalls repeats or misses a delete.
 */
#include "features/stock/models/stock_kit_composition.h"

#include "features/stock/stock_item_record.h"
#include "features/stock/stock_money.h"
#include "features/stock/stock_numbers.h"

#include <algorithm>

namespace oravela {

namespace {

// Floor division: a negative stock allows fewer kits, never rounds up to zero.
qint64 stockKitsFrom(qint64 stock, qint64 perKit)
{
    // Division truncates toward zero, so a negative stock with a remainder needs one less: -1500 /
    // 1000 gives -1 with remainder -500, and the answer is -2. perKit must not be zero; the caller
    // skips such components.
    const qint64 quotient = stock / perKit;
    return (stock % perKit != 0 && stock < 0) ? quotient - 1 : quotient;
}

} // namespace

void StockKitComposition::load(
    const JsonList& items, const std::optional<QString>& kitId, const JsonList& components, bool remembersRecords)
{
    // Candidates go first: addComponents builds a reduced record from the embedded item only for
    // ids the index lacks, so a component that is also a candidate keeps its full record.
    replaceCandidates(items, kitId);
    addComponents(components, remembersRecords);
}

void StockKitComposition::replaceCandidates(const JsonList& items, const std::optional<QString>& kitId)
{
    // Only the list is emptied. The index keeps its old entries, because a chosen component that
    // is missing from the new items still needs its name, cost and stock.
    m_candidates.clear();
    for (const QJsonObject& item : items) {
        const QString id = stockItemId(item);
        if (kitId && id == *kitId)
            continue;
        m_candidates.append(item);
        m_items.insert(id, item);
    }
}

void StockKitComposition::loadComponentsOnly(const JsonList& components, bool remembersRecords)
{
    addComponents(components, remembersRecords);
}

void StockKitComposition::addComponents(const JsonList& components, bool remembersRecords)
{
    for (const QJsonObject& component : components) {
        const QJsonObject embedded = component.value(u"component").toObject();
        // The row's own item id wins over the id of the embedded item. With neither, the id is
        // empty and the row is skipped; for a repeated item the first row's quantity stands.
        const QString id = jsonIdAsString(component.value(u"component_item_id"))
                               .value_or(jsonIdAsString(embedded.value(u"id")).value_or(QString()));
        if (id.isEmpty() || m_componentIds.contains(id))
            continue;
        const std::optional<QString> recordId = jsonIdAsString(component.value(u"id"));
        // Without remembered records a load leaves nothing to delete, so saveCalls answers writes
        // only.
        if (remembersRecords && recordId) {
            m_recordIds.insert(id, *recordId);
            m_recordOrder.append(id);
        }
        // The embedded item stands in for a component outside the candidates. Only keys it really
        // has are copied, so an absent cost or stock stays absent in the index.
        if (!m_items.contains(id)) {
            QJsonObject item { { "id", id } };
            for (const QStringView key :
                { u"name", u"unit", u"unit_cost", u"effective_unit_cost", u"current_quantity" }) {
                if (embedded.contains(key))
                    item.insert(key, embedded.value(key));
            }
            m_items.insert(id, item);
        }
        m_componentIds.append(id);
        // Written to the ten-thousandth the kit's entries read: a stored 0,0625 per kit reopens and saves as is.
        m_quantityTexts.insert(id, formatStockQuantity(component.value(u"quantity"), perKitScale));
    }
}

void StockKitComposition::setQuantityText(const QString& id, const QString& text) { m_quantityTexts.insert(id, text); }

qint64 StockKitComposition::quantityOf(const QString& id) const
{
    // Negative quantities are raised to 0 here, so callers only need to tell zero from positive.
    return std::max<qint64>(0, stockQuantityFromInput(m_quantityTexts.value(id)).value_or(0));
}

double StockKitComposition::perKitOf(const QString& id) const
{
    return std::max(0.0, parseStockDecimal(QJsonValue(m_quantityTexts.value(id)), perKitScale));
}

StockPickList StockKitComposition::asPicks() const
{
    StockPickList picks;
    for (const QString& id : m_componentIds)
        picks.append({ id, quantityOf(id) });
    return picks;
}

void StockKitComposition::applyPicks(const StockPickList& picks)
{
    const auto pickOf = [&picks](const QString& id) {
        return std::find_if(picks.cbegin(), picks.cend(), [&id](const StockPick& pick) { return pick.itemId == id; });
    };
    // remove() edits m_componentIds, so the loop walks a copy of the list.
    const QStringList before = m_componentIds;
    for (const QString& id : before) {
        if (pickOf(id) == picks.cend())
            remove(id);
    }
    // Picks carry thousandths only. A kept component whose text already reads as the picked amount
    // is left alone, since rewriting it from thousandths would drop a fourth decimal.
    for (const StockPick& pick : picks) {
        if (!m_componentIds.contains(pick.itemId)) {
            m_componentIds.append(pick.itemId);
            m_quantityTexts.insert(pick.itemId, formatStockThousandths(pick.thousandths));
        } else if (quantityOf(pick.itemId) != pick.thousandths) {
            m_quantityTexts.insert(pick.itemId, formatStockThousandths(pick.thousandths));
        }
    }
}

// The index entry and the record id stay behind on purpose: saveCalls finds the delete by a
// remembered record whose id is no longer among the components.
void StockKitComposition::remove(const QString& id)
{
    m_componentIds.removeAll(id);
    m_quantityTexts.remove(id);
}

// The item must also enter the index, or picking it afterwards would give a component without
// name, cost or stock.
void StockKitComposition::addCandidate(const QJsonObject& item)
{
    m_candidates.append(item);
    m_items.insert(stockItemId(item), item);
}

std::optional<qint64> StockKitComposition::unitCostMicros(const QString& id) const
{
    const QJsonObject item = m_items.value(id);
    if (const std::optional<qint64> effective = stockMicros(item.value(u"effective_unit_cost")))
        return effective;
    return stockMicros(item.value(u"unit_cost"));
}

qint64 StockKitComposition::totalCostMicros() const
{
    // A component with no known cost, or a line whose product cannot be given, adds 0 instead of
    // voiding the whole sum.
    qint64 total = 0;
    for (const QString& id : m_componentIds)
        total += stockLineMicros(unitCostMicros(id).value_or(0), quantityOf(id)).value_or(0);
    return total;
}

std::optional<qint64> StockKitComposition::maxAssemblableKits() const
{
    // The scarcest component decides: 10000 in stock at 3000 per kit allows 3, 4000 at 2000 allows
    // 2, so the answer is 2. Both sides are thousandths, so the quotient is a count of whole kits.
    // A missing stock counts as 0, and a negative one makes the answer negative.
    std::optional<qint64> most;
    for (const QString& id : m_componentIds) {
        const qint64 perKit = quantityOf(id);
        if (perKit <= 0)
            continue;
        const qint64 stock = stockThousandths(m_items.value(id).value(u"current_quantity")).value_or(0);
        const qint64 kits = stockKitsFrom(stock, perKit);
        most = most ? std::min(*most, kits) : kits;
    }
    return most;
}

bool StockKitComposition::costFollowsComponents(std::optional<qint64> kitCostMicros) const
{
    const qint64 total = totalCostMicros();
    // A total of 0 never counts as followed, so a kit whose components have no cost keeps its own
    // value. The difference must be strictly under one cent.
    return total > 0 && std::abs(kitCostMicros.value_or(0) - total) < stockMicrosPerCent;
}

QList<StockKitCompositionCall> StockKitComposition::saveCalls() const
{
    QList<StockKitCompositionCall> calls;
    // Walking m_recordOrder gives the deletes a steady order that the hash would not. forgetRecord
    // leaves the id in this list, hence the check that a record is still held.
    for (const QString& id : m_recordOrder) {
        if (m_recordIds.contains(id) && (!m_componentIds.contains(id) || quantityOf(id) <= 0))
            calls.append({ StockKitCompositionCall::Kind::remove, id, m_recordIds.value(id) });
    }
    // Every component with a quantity is written, changed or not. One at 0 that has no record
    // produces no call at all.
    for (const QString& id : m_componentIds) {
        if (quantityOf(id) > 0)
            calls.append({ StockKitCompositionCall::Kind::write, id, {}, quantityOf(id) });
    }
    return calls;
}

void StockKitComposition::rememberRecord(const QString& itemId, const QString& recordId)
{
    // An empty record id would later become a delete that names no record.
    if (recordId.isEmpty())
        return;
    // An item forgotten and then written again is still in the order list; a second entry would
    // emit its delete twice.
    if (!m_recordOrder.contains(itemId))
        m_recordOrder.append(itemId);
    m_recordIds.insert(itemId, recordId);
}

QString StockKitComposition::nameOf(const QString& id) const
{
    const QString name = m_items.value(id).value(u"name").toString().trimmed();
    return name.isEmpty() ? QStringLiteral("Item removido") : name;
}

} // namespace oravela
