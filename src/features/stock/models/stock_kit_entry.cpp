/*
 * Keeps what the user decides about an entry of whole kits and turns it into the component list
 * for either way of making them. setComposition refills the lots, deductions and purchase rows,
 * while lot choices and typed texts sit in maps by component id and survive it. assembleComponents
 * reads the choices, purchaseComponents the rows and their texts. purchaseCheck has to pass before
 * purchaseComponents is used, because the latter leaves out unreadable values without a word.
 */
#include "features/stock/models/stock_kit_entry.h"

#include "core/time/service_instant.h"
#include "core/utils/app_masks.h"
#include "features/stock/stock_item_record.h"
#include "features/stock/stock_money.h"
#include "features/stock/stock_numbers.h"

#include <QJsonArray>

namespace oravela {

void StockKitEntry::setComposition(const JsonList& composition, const JsonList& deductions, bool lotInfoFailed)
{
    m_lotInfoFailed = lotInfoFailed;
    // m_choices is not cleared with the others, so reading the composition again keeps the lots
    // already chosen.
    m_deductions.clear();
    m_lots.clear();
    for (const QJsonObject& entry : deductions) {
        if (!entry.value(u"stock_item_id").isString())
            continue;
        const QString id = entry.value(u"stock_item_id").toString();
        m_deductions.insert(id, entry);
        JsonList lots;
        for (const QJsonValue& lot : entry.value(u"lots").toArray()) {
            if (lot.isObject())
                lots.append(lot.toObject());
        }
        m_lots.insert(id, lots);
        // The first lot is the default, but only for a component with no entry yet. Presence of
        // the key decides, not its value: a stored "no lot" is kept and is not replaced by the
        // first lot on a later read.
        if (!m_choices.contains(id))
            m_choices.insert(id, lots.isEmpty() ? std::nullopt : std::optional(stockItemId(lots.first())));
    }
    // The rows start over from the composition, so rows added or removed by hand are undone. Their
    // typed texts live in m_texts and reappear with any row of the same id.
    m_rows.clear();
    for (const QJsonObject& row : composition)
        m_rows.append(PurchaseRow { row.value(u"component").toObject(), row.value(u"quantity") });
}

std::optional<QString> StockKitEntry::lotChoice(const QString& componentId) const
{
    // No entry and a stored "no lot" both answer none.
    return m_choices.value(componentId, std::nullopt);
}

void StockKitEntry::chooseLot(const QString& componentId, const std::optional<QString>& lotId)
{
    m_choices.insert(componentId, lotId);
}

std::optional<QString> StockKitEntry::lotHint(const QString& componentId) const
{
    // The failure is tested first, so it hides even a batch that was read for this component.
    if (m_lotInfoFailed)
        return QStringLiteral("lote indisponível agora");
    const QJsonObject entry = m_deductions.value(componentId);
    const QString batch = entry.value(u"batch_number").toString().trimmed();
    // Without a batch number there is no hint, even when an expiry is known.
    if (batch.isEmpty())
        return std::nullopt;
    QString hint = QStringLiteral("começa pelo lote ") + batch;
    if (const std::optional<QDate> expiry = parseServiceDate(entry.value(u"expiry_date")))
        hint += QStringLiteral(", vence ") + expiry->toString(QStringLiteral("dd/MM/yyyy"));
    return hint;
}

void StockKitEntry::removePurchaseRow(const QString& componentId)
{
    m_rows.removeIf([&](const PurchaseRow& row) { return stockItemId(row.component) == componentId; });
}

int StockKitEntry::addPurchaseRows(const QList<PurchaseRow>& rows)
{
    int added = 0;
    for (const PurchaseRow& row : rows) {
        const QString id = stockItemId(row.component);
        // The test runs against m_rows as it grows, so a component repeated within the argument is
        // added once: with B held, adding A, B, A answers 1.
        const bool present = std::any_of(
            m_rows.cbegin(), m_rows.cend(), [&](const PurchaseRow& held) { return stockItemId(held.component) == id; });
        if (present)
            continue;
        m_rows.append(row);
        ++added;
    }
    return added;
}

std::optional<QString> StockKitEntry::purchaseCheck() const
{
    if (m_rows.isEmpty())
        return QStringLiteral("Adicione pelo menos um insumo que veio dentro dos kits.");
    // All expiries are checked before any unit value, so a bad expiry in the last row is reported
    // ahead of a bad value in the first. A blank expiry is allowed.
    for (const PurchaseRow& row : m_rows) {
        // This method is const, so the const textsOf is chosen: it returns a copy and creates no
        // entry for an untouched row.
        const QString expiry = textsOf(stockItemId(row.component)).expiry.trimmed();
        if (expiry.isEmpty())
            continue;
        if (const std::optional<QString> error = AppMasks::dateError(expiry))
            return readText(row.component, u"name", QStringLiteral("Insumo")) + QStringLiteral(": ") + *error;
    }
    for (const PurchaseRow& row : m_rows) {
        if (const std::optional<QString> error = unitCostInputError(textsOf(stockItemId(row.component)).cost))
            return readText(row.component, u"name", QStringLiteral("Insumo")) + QStringLiteral(": ") + *error;
    }
    return std::nullopt;
}

JsonList StockKitEntry::assembleComponents(const JsonList& composition) const
{
    JsonList components;
    for (const QJsonObject& row : composition) {
        const QJsonValue id = row.value(u"component").toObject().value(u"id");
        if (!id.isString())
            continue;
        // A component without a chosen lot is left out, so the result can be shorter than the
        // composition, or empty.
        if (const std::optional<QString> lot = lotChoice(id.toString()))
            components.append(QJsonObject { { "component_item_id", id }, { "lot_id", *lot } });
    }
    return components;
}

JsonList StockKitEntry::purchaseComponents() const
{
    JsonList components;
    for (const PurchaseRow& row : m_rows) {
        const QJsonValue id = row.component.value(u"id");
        if (!id.isString())
            continue;
        const RowTexts texts = textsOf(id.toString());
        // The id and the quantity, read to four decimals, are sent for each row; batch, expiry and
        // cost become keys only when something usable was typed, never blank values.
        QJsonObject component { { "component_item_id", id }, { "quantity", parseStockDecimal(row.quantity, 4) } };
        if (!texts.batch.trimmed().isEmpty())
            component.insert("batch_number", texts.batch.trimmed());
        if (const std::optional<QDate> expiry = AppMasks::parseDate(texts.expiry))
            component.insert("expiry_date", expiry->toString(Qt::ISODate));
        if (!texts.cost.trimmed().isEmpty()) {
            // A value that is no amount is refused at the check, never sent as none.
            if (const std::optional<qint64> micros = parseStockUnitCostInput(texts.cost))
                component.insert("unit_cost", stockMicrosValue(*micros));
        }
        components.append(component);
    }
    return components;
}

} // namespace oravela
