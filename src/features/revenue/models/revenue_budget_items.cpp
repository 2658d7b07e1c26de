#include "features/revenue/models/revenue_budget_items.h"

#include "core/json/json_read.h"

#include <QJsonObject>

namespace oravela {

QJsonArray balancedBudgetItems(QJsonArray items, qint64 totalCents)
{
    qint64 sum = 0;
    for (const QJsonValue& value : items) {
        const QJsonObject item = value.toObject();
        sum += readInt(item, u"unit_value_cents") * std::max<qint64>(readInt(item, u"quantity"), 1);
    }
    if (totalCents > sum) {
        items.append(QJsonObject { { "item_name", QStringLiteral("Ajuste de valor") }, { "item_type", "other" },
            { "quantity", 1 }, { "unit_value_cents", totalCents - sum } });
    }
    return items;
}

} // namespace oravela
