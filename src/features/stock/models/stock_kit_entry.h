#pragma once

#include "core/json/json_read.h"

#include <QHash>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace oravela {

// What an entry of whole kits adds to a movement, without widgets: how the kits were made ("assemble" from
// components in stock, taking each from the chosen lot, or "purchase", declaring what came inside), the
// components' lots, and the purchase rows with their typed lot, expiry and unit value.
class StockKitEntry
{
public:
    // One component of a bought kit: the item and its amount per kit (as the composition or picker gave it).
    struct PurchaseRow
    {
        QJsonObject component;
        QJsonValue quantity;
    };

    // Where a deduction of each component starts (`stock_item_id`, `batch_number`, `expiry_date`, `lots`).
    // A failed read of some lot information is told on every line without lots.
    void setComposition(const JsonList& composition, const JsonList& deductions, bool lotInfoFailed);

    const QString& source() const { return m_source; }
    void setSource(const QString& source) { m_source = source; }
    bool isPurchase() const { return m_source == u"purchase"; }

    JsonList lotsOf(const QString& componentId) const { return m_lots.value(componentId); }
    std::optional<QString> lotChoice(const QString& componentId) const;
    void chooseLot(const QString& componentId, const std::optional<QString>& lotId);
    // "começa pelo lote …, vence …" for a component without lots, "lote indisponível agora" after a failed
    // read; none otherwise.
    std::optional<QString> lotHint(const QString& componentId) const;

    const QList<PurchaseRow>& purchaseRows() const { return m_rows; }
    void removePurchaseRow(const QString& componentId);
    // Adds what is not a row yet, in the given order; answers how many were added.
    int addPurchaseRows(const QList<PurchaseRow>& rows);
    // The typed texts of a row, kept under its component id even after the row is removed.
    struct RowTexts
    {
        QString batch;
        QString expiry;
        QString cost;
    };
    RowTexts& textsOf(const QString& componentId) { return m_texts[componentId]; }
    RowTexts textsOf(const QString& componentId) const { return m_texts.value(componentId); }

    // The first reason a purchase cannot go: no row, a row's expiry or unit value. The kit's own lot and
    // expiry are the entry's fields.
    std::optional<QString> purchaseCheck() const;
    // `components` of an assembly: each component with a chosen lot.
    JsonList assembleComponents(const JsonList& composition) const;
    // `components` of a purchase: each row with an id, its amount per kit and what was typed for it.
    JsonList purchaseComponents() const;

private:
    QString m_source = QStringLiteral("assemble");
    bool m_lotInfoFailed = false;
    QHash<QString, QJsonObject> m_deductions;
    QHash<QString, JsonList> m_lots;
    QHash<QString, std::optional<QString>> m_choices;
    QList<PurchaseRow> m_rows;
    QHash<QString, RowTexts> m_texts;
};

} // namespace oravela
