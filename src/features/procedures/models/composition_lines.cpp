#include "features/procedures/models/composition_lines.h"

#include "domain/pricing/cents_calculator.h"

#include <QSet>

namespace oravela {

namespace {

std::optional<QJsonObject> itemById(const JsonList& items, const QString& id)
{
    for (const QJsonObject& item : items) {
        if (jsonIdAsString(item.value(u"id")) == id)
            return item;
    }
    return std::nullopt;
}

std::optional<QString> stockIdOf(const QJsonObject& line)
{
    const QJsonValue id = line.value(u"stock_item_id");
    return id.isString() || id.isDouble() ? jsonIdAsString(id) : std::nullopt;
}

} // namespace

double stockItemUnitCost(const QJsonObject& item)
{
    if (const std::optional<double> effective = decimalFromJson(item.value(u"effective_unit_cost")))
        return *effective;
    return decimalFromJson(item.value(u"unit_cost")).value_or(0);
}

double supplyUnitCost(const QJsonObject& line, const JsonList& items)
{
    if (const std::optional<double> own = decimalFromJson(line.value(u"unit_cost")))
        return *own;
    const std::optional<QString> id = stockIdOf(line);
    const std::optional<QJsonObject> item = id ? itemById(items, *id) : std::nullopt;
    return item ? stockItemUnitCost(*item) : 0;
}

QJsonObject withSupplyQuantity(QJsonObject line, double quantity, const JsonList& items)
{
    const double held = quantity < 0 ? 0 : quantity;
    line.insert("quantity", held);
    line.insert("cost_cents", lineCostCents(supplyUnitCost(line, items), held));
    return line;
}

QJsonObject newSupplyLine(const QJsonObject& item, double quantity)
{
    const double unitCost = stockItemUnitCost(item);
    return QJsonObject { { "stock_item_id", jsonIdAsString(item.value(u"id")).value_or(QString()) },
        { "item_name", item.value(u"name") }, { "unit", item.value(u"unit") }, { "quantity", quantity },
        { "unit_cost", unitCost }, { "cost_cents", lineCostCents(unitCost, quantity) } };
}

JsonList applyStockPick(const JsonList& lines, const QList<std::pair<QString, double>>& picked, const JsonList& items,
    QStringList& excluded)
{
    QSet<QString> pickedIds;
    for (const auto& [id, quantity] : picked)
        pickedIds.insert(id);
    JsonList kept;
    for (const QJsonObject& line : lines) {
        const std::optional<QString> id = stockIdOf(line);
        if (!id || pickedIds.contains(*id)) {
            kept.append(line);
        } else if (line.contains(u"template_id") && !line.value(u"template_id").isNull() && !excluded.contains(*id)) {
            excluded.append(*id);
        }
    }
    for (const auto& [id, quantity] : picked) {
        excluded.removeAll(id);
        const auto found
            = std::find_if(kept.begin(), kept.end(), [&id](const QJsonObject& line) { return stockIdOf(line) == id; });
        if (found != kept.end()) {
            *found = withSupplyQuantity(*found, quantity, items);
        } else if (const std::optional<QJsonObject> item = itemById(items, id)) {
            kept.append(newSupplyLine(*item, quantity));
        }
    }
    return kept;
}

JsonList sortedSupplyLines(JsonList lines)
{
    static const QString accented = QStringLiteral("áàâãäéèêëíìîïóòôõöúùûüç");
    static const QString plain = QStringLiteral("aaaaaeeeeiiiiooooouuuuc");
    const auto key = [](const QJsonObject& line) {
        QString text = line.value(u"item_name").toString().toLower();
        for (QChar& c : text) {
            if (const qsizetype at = accented.indexOf(c); at >= 0)
                c = plain.at(at);
        }
        return text;
    };
    std::stable_sort(
        lines.begin(), lines.end(), [&key](const QJsonObject& a, const QJsonObject& b) { return key(a) < key(b); });
    return lines;
}

std::optional<QString> categoryWithoutExecution(const JsonList& categories, const std::optional<QString>& categoryId)
{
    for (const QJsonObject& category : categories) {
        if (!categoryId || jsonIdAsString(category.value(u"id")) != categoryId)
            continue;
        const QString name = category.value(u"name").toString();
        if (category.value(u"post_booking_action").toString() == u"open_record" && !name.isEmpty())
            return name;
    }
    return std::nullopt;
}

} // namespace oravela
