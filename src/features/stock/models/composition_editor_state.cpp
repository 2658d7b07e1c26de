/*
 * Holds the editable rows of a composition beside the registered list they are measured against.
 * Construction normalises and orders the rows once; edits then find a row by its item id and
 * change it in place, append it or take it out. Registered materials keep their row even at
 * quantity 0, which is how a removal stays visible and reversible. The stock picker is served by a
 * round trip: picks gives the rows above 0, and applyPicks merges the answer back.
 */
#include "features/stock/models/composition_editor_state.h"

#include "features/stock/stock_item_record.h"
#include "features/stock/stock_numbers.h"

#include <QJsonArray>

namespace oravela {

namespace {

QString compositionEditorIdOf(const QJsonObject& row) { return row.value(u"stock_item_id").toString(); }

// A later row with the same id replaces the components gathered before it.
void compositionEditorCollectKits(const JsonList& rows, QHash<QString, JsonList>& kits)
{
    for (const QJsonObject& row : rows) {
        if (!row.value(u"stock_item_id").isString() || !row.value(u"kit_components").isArray())
            continue;
        JsonList components;
        for (const QJsonValue& value : row.value(u"kit_components").toArray()) {
            if (value.isObject())
                components.append(value.toObject());
        }
        kits.insert(compositionEditorIdOf(row), components);
    }
}

} // namespace

// The later initialisers read m_registered, not the moved-from parameter; this relies on
// m_registered being declared first in the class.
CompositionEditorState::CompositionEditorState(JsonList registered, const JsonList& composition)
    : m_registered(std::move(registered))
    , m_defaults(compositionDefaults(m_registered))
    , m_rows(orderedComposition(normalizeComposition(composition, m_registered), m_registered))
{
    // Kits are read from the original lists because normalising drops kit_components. The
    // composition goes second, so its components win over the registered ones.
    compositionEditorCollectKits(m_registered, m_kits);
    compositionEditorCollectKits(composition, m_kits);
}

qsizetype CompositionEditorState::indexOf(const QString& itemId) const
{
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        if (compositionEditorIdOf(m_rows.at(i)) == itemId)
            return i;
    }
    return -1;
}

// An id without a row is ignored; nothing is added here.
void CompositionEditorState::setQty(const QString& itemId, double quantity)
{
    const qsizetype index = indexOf(itemId);
    if (index >= 0)
        m_rows[index].insert(QStringLiteral("quantity"), std::max(quantity, 0.0));
}

// A step is one whole unit. From 0.5, a step of -1 gives 500 - 1000 = -500 thousandths, which
// setQty stores as 0.
void CompositionEditorState::stepQty(const QString& itemId, int step)
{
    const qsizetype index = indexOf(itemId);
    if (index < 0)
        return;
    // Summed in thousandths so 0,1 + 1 stays 1,1.
    const qint64 now = stockThousandthsOf(compositionQty(m_rows.at(index).value(u"quantity"))).value_or(0);
    setQty(itemId, stockQuantityValue(now + qint64(step) * 1000));
}

void CompositionEditorState::remove(const QString& itemId)
{
    const qsizetype index = indexOf(itemId);
    if (index < 0)
        return;
    // The row has to stay for a registered material, since restore works through setQty and that
    // needs an existing row.
    if (m_defaults.contains(itemId))
        m_rows[index].insert(QStringLiteral("quantity"), 0.0);
    else
        m_rows.removeAt(index);
}

// With the registered list on both sides nothing is missing, so its own quantities stay and added
// materials disappear.
void CompositionEditorState::resetToRegistered()
{
    m_rows = orderedComposition(normalizeComposition(m_registered, m_registered), m_registered);
}

StockPickList CompositionEditorState::picks() const
{
    StockPickList picks;
    for (const QJsonObject& row : m_rows) {
        const double quantity = compositionQty(row.value(u"quantity"));
        if (quantity > 0)
            picks.append(StockPick { compositionEditorIdOf(row), stockThousandthsOf(quantity).value_or(0) });
    }
    return picks;
}

void CompositionEditorState::applyPicks(const StockPickList& picks, const JsonList& stockItems)
{
    QSet<QString> chosen;
    for (const StockPick& pick : picks)
        chosen.insert(pick.itemId);
    // Loops over a copy because remove can take rows out of m_rows.
    const JsonList before = m_rows;
    for (const QJsonObject& row : before) {
        // Rows already at 0 were not ticked by picks, so their absence from the answer is no
        // change.
        if (!chosen.contains(compositionEditorIdOf(row)) && compositionQty(row.value(u"quantity")) > 0)
            remove(compositionEditorIdOf(row));
    }
    for (const StockPick& pick : picks) {
        const double quantity = stockQuantityValue(pick.thousandths);
        if (indexOf(pick.itemId) >= 0) {
            setQty(pick.itemId, quantity);
            continue;
        }
        // Only a picked id without a row gets here; if no stock item matches it, it is skipped.
        for (const QJsonObject& item : stockItems) {
            if (stockItemId(item) != pick.itemId)
                continue;
            m_rows.append(QJsonObject { { "stock_item_id", pick.itemId },
                { "item_name", item.value(u"name").isString() ? item.value(u"name").toString() : QString() },
                { "unit", item.value(u"unit").isString() ? item.value(u"unit").toString() : QString() },
                { "quantity", quantity } });
            break;
        }
    }
}

} // namespace oravela
