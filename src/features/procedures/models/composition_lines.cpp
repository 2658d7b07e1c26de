/*
 * Works out the supply lines of a composition as plain functions over JSON objects, without
 * reading or writing any service. Lines are tied to stock items by stock_item_id and to the usage
 * template that brought them by template_id; picking, applying and removing all work on these two
 * keys. The list functions return a new list, while the ids excluded from templates and the
 * templates in use are changed through reference parameters. Costs are kept on the line in cents
 * and have to be worked out again whenever the quantity changes.
 */
#include "features/procedures/models/composition_lines.h"

#include "domain/pricing/cents_calculator.h"

#include <QSet>

#include <algorithm>

namespace oravela {

namespace {

// Ids are compared as text, and the first match wins.
std::optional<QJsonObject> itemById(const JsonList& items, const QString& id)
{
    for (const QJsonObject& item : items) {
        if (jsonIdAsString(item.value(u"id")) == id)
            return item;
    }
    return std::nullopt;
}

// A missing or null id gives none, which marks a line without a stock item. Such lines are never
// matched to a pick or a template item.
std::optional<QString> stockIdOf(const QJsonObject& line)
{
    const QJsonValue id = line.value(u"stock_item_id");
    return id.isString() || id.isDouble() ? jsonIdAsString(id) : std::nullopt;
}

} // namespace

double stockItemUnitCost(const QJsonObject& item)
{
    // An effective cost of 0 is still a value and is used; the fallback is for one that is missing
    // or unreadable.
    if (const std::optional<double> effective = decimalFromJson(item.value(u"effective_unit_cost")))
        return *effective;
    return decimalFromJson(item.value(u"unit_cost")).value_or(0);
}

double supplyUnitCost(const QJsonObject& line, const JsonList& items)
{
    // The line's own cost comes first, so a line that carries a unit_cost keeps it even when the
    // stock item's cost has changed since.
    if (const std::optional<double> own = decimalFromJson(line.value(u"unit_cost")))
        return *own;
    const std::optional<QString> id = stockIdOf(line);
    const std::optional<QJsonObject> item = id ? itemById(items, *id) : std::nullopt;
    return item ? stockItemUnitCost(*item) : 0;
}

QJsonObject withSupplyQuantity(QJsonObject line, double quantity, const JsonList& items)
{
    // A quantity of -3 is held as 0, and the cost is worked out from the held value, so the two
    // always agree.
    const double held = quantity < 0 ? 0 : quantity;
    line.insert("quantity", held);
    line.insert("cost_cents", lineCostCents(supplyUnitCost(line, items), held));
    return line;
}

// The unit cost is written onto the line, where supplyUnitCost() finds it when the quantity
// changes later.
QJsonObject newSupplyLine(const QJsonObject& item, double quantity)
{
    const double unitCost = stockItemUnitCost(item);
    return QJsonObject { { "stock_item_id", jsonIdAsString(item.value(u"id")).value_or(QString()) },
        { "item_name", item.value(u"name") }, { "unit", item.value(u"unit") }, { "quantity", quantity },
        { "unit_cost", unitCost }, { "cost_cents", lineCostCents(unitCost, quantity) } };
}

// With lines A and B and a pick of B at 5 and C at 1, A leaves, B takes the quantity 5 and C is
// added at the end. If A came from a template, its id goes into excluded.
JsonList applyStockPick(const JsonList& lines, const QList<std::pair<QString, double>>& picked, const JsonList& items,
    QStringList& excluded)
{
    QSet<QString> pickedIds;
    for (const auto& [id, quantity] : picked)
        pickedIds.insert(id);
    JsonList kept;
    for (const QJsonObject& line : lines) {
        const std::optional<QString> id = stockIdOf(line);
        if (!id || pickedIds.contains(*id))
            kept.append(line);
        else
            rememberTemplateRemoval(line, excluded);
    }
    for (const auto& [id, quantity] : picked) {
        // Picking an item by hand lifts its earlier exclusion.
        excluded.removeAll(id);
        const auto found
            = std::find_if(kept.begin(), kept.end(), [&id](const QJsonObject& line) { return stockIdOf(line) == id; });
        if (found != kept.end()) {
            *found = withSupplyQuantity(*found, quantity, items);
        } else if (const std::optional<QJsonObject> item = itemById(items, id)) {
            // A picked id that is neither on a kept line nor among the items adds nothing.
            kept.append(newSupplyLine(*item, quantity));
        }
    }
    return kept;
}

// Lines without a template_id, or with a null one, are not remembered, and an id is noted once
// however often it is removed.
void rememberTemplateRemoval(const QJsonObject& line, QStringList& excludedItemIds)
{
    const std::optional<QString> id = stockIdOf(line);
    if (id && line.contains(u"template_id") && !line.value(u"template_id").isNull() && !excludedItemIds.contains(*id))
        excludedItemIds.append(*id);
}

JsonList applyUsageTemplate(
    const JsonList& lines, const QJsonObject& usageTemplate, const JsonList& items, UsageTemplatesInUse& inUse)
{
    const QString id = jsonIdAsString(usageTemplate.value(u"id")).value_or(QString());
    const QString name = usageTemplate.value(u"name").toString();
    inUse.templateIds.append(id);
    inUse.templates.append(QJsonObject { { "id", id }, { "name", name }, { "source", "activity" } });
    JsonList result = lines;
    for (const QJsonValue& value : usageTemplate.value(u"items").toArray()) {
        const QJsonObject item = value.toObject();
        const std::optional<QString> stockId = stockIdOf(item);
        if (!stockId)
            continue;
        // The check runs against result, which grows in this loop, so an item listed twice in the
        // template comes in once, with its first quantity.
        const bool held = std::any_of(
            result.begin(), result.end(), [&stockId](const QJsonObject& line) { return stockIdOf(line) == stockId; });
        if (held)
            continue;
        // The item is part of the composition again, so it must no longer count as taken out.
        inUse.excludedItemIds.removeAll(*stockId);
        const double quantity = decimalFromJson(item.value(u"quantity")).value_or(1);
        const std::optional<QJsonObject> stockItem = itemById(items, *stockId);
        // An item not found in the stock list still comes in as a line, at cost 0.
        const double unitCost = stockItem ? stockItemUnitCost(*stockItem) : 0;
        // The template_id is what lets removeUsageTemplate() find the line and
        // rememberTemplateRemoval() note its item.
        result.append(QJsonObject { { "stock_item_id", *stockId }, { "item_name", item.value(u"name") },
            { "unit", item.value(u"unit") }, { "quantity", quantity }, { "unit_cost", unitCost },
            { "cost_cents", lineCostCents(unitCost, quantity) }, { "template_id", id }, { "template_name", name } });
    }
    return result;
}

// Lines are matched on template_id alone. A line that was already there when the template was
// applied carries no mark of it and therefore stays.
JsonList removeUsageTemplate(const JsonList& lines, const QString& templateId, UsageTemplatesInUse& inUse)
{
    inUse.templateIds.removeOne(templateId);
    inUse.templates.erase(
        std::remove_if(inUse.templates.begin(), inUse.templates.end(),
            [&templateId](const QJsonObject& t) { return jsonIdAsString(t.value(u"id")) == templateId; }),
        inUse.templates.end());
    JsonList kept;
    for (const QJsonObject& line : lines) {
        if (jsonIdAsString(line.value(u"template_id")) != templateId)
            kept.append(line);
    }
    return kept;
}

// "1,5" and "1.5" both give 1.5. A text with two marks, such as "1.500,5", becomes "1.500.5",
// cannot be read and gives 0.
double typedSupplyQuantity(const QString& text)
{
    bool ok = false;
    const double value = QString(text).replace(u',', u'.').toDouble(&ok);
    return ok ? value : 0;
}

namespace {

// "0.####" with a decimal comma: 2 → "2", 0.25 → "0,25", 1500 → "1500".
QString kitQuantityText(double value)
{
    // Four decimals are written first and the spare zeros cut after: 0.25 goes from "0.2500" to
    // "0.25" and then "0,25", and 2 goes from "2.0000" through "2." to "2". Zeros are cut only
    // behind a point, or 1500 would lose its own.
    QString text = QString::number(value, 'f', 4);
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    return text.replace(u'.', u',');
}

// A component's quantity: a number, or a text with a number written with a point.
std::optional<double> kitComponentQuantity(const QJsonValue& value)
{
    // The text "1.5" gives 1.5, but "1,5" is not read as a number here, unlike in
    // typedSupplyQuantity().
    if (value.isDouble())
        return value.toDouble();
    bool ok = false;
    const double parsed = value.toString().trimmed().toDouble(&ok);
    return value.isString() && ok ? std::optional(parsed) : std::nullopt;
}

} // namespace

// A component of 0.25 ml in 3 kits reads "0,25 ml por kit" and "0,75 ml nesta atividade". The
// product is rounded after multiplying, so 0.33333 in 3 kits shows "0,3333" and "1".
QList<KitComponentLine> kitComponentLines(const JsonList& components, double kitQuantity)
{
    QList<KitComponentLine> lines;
    for (const QJsonObject& entry : components) {
        const QJsonObject component = entry.value(u"component").toObject();
        const QString name = component.value(u"name").toString();
        KitComponentLine line { name.isEmpty() ? QStringLiteral("Item indisponível") : name, {}, {} };
        if (const std::optional<double> quantity = kitComponentQuantity(entry.value(u"quantity"))) {
            const QString unit = component.value(u"unit").toString();
            line.perKit = kitQuantityText(*quantity) + u' ' + unit + QStringLiteral(" por kit");
            line.thisActivity
                = kitQuantityText(*quantity * kitQuantity) + u' ' + unit + QStringLiteral(" nesta atividade");
        }
        lines.append(line);
    }
    return lines;
}

JsonList sortedSupplyLines(JsonList lines)
{
    // The two strings run in parallel: the letter at a position in the first is replaced by the
    // one at the same position in the second. Both must keep the same length when a letter is
    // added.
    static const QString accented = QStringLiteral("áàâãäéèêëíìîïóòôõöúùûüç");
    static const QString plain = QStringLiteral("aaaaaeeeeiiiiooooouuuuc");
    const auto key = [](const QJsonObject& line) {
        // Lower case comes first, since the table holds small letters only: "Água" becomes "água"
        // and then "agua".
        QString text = line.value(u"item_name").toString().toLower();
        for (QChar& c : text) {
            if (const qsizetype at = accented.indexOf(c); at >= 0)
                c = plain.at(at);
        }
        return text;
    };
    // The stable sort keeps lines with equal names in the order they came in.
    std::stable_sort(
        lines.begin(), lines.end(), [&key](const QJsonObject& a, const QJsonObject& b) { return key(a) < key(b); });
    return lines;
}

// Without a categoryId the result is none, as it is when the category does not open the record or
// has no name to show.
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
