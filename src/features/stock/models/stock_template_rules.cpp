/*
 * Turns template and category records into the texts shown for them, and picked or edited supplies
 * into records and the save body. The functions are free and keep no state, so each result depends
 * on the arguments alone. Picks become named rows through stockTemplateItemsOf, and
 * stockTemplateBody later strips such rows down to what is sent.
 */
#include "features/stock/models/stock_template_rules.h"

#include <QJsonArray>

namespace oravela {

namespace {

QString stockTemplateIdText(const QJsonValue& value)
{
    // Tried in order: the shared id reading, the string as it stands, then the variant's text for
    // any other kind of value.
    return jsonIdAsString(value).value_or(value.isString() ? value.toString() : value.toVariant().toString());
}

} // namespace

QString stockTemplateSubtitle(const QJsonObject& stockTemplate)
{
    QStringList names;
    for (const QJsonObject& item : readList(stockTemplate, u"items"))
        names.append(item.value(u"name").toVariant().toString());
    QStringList lines { names.join(QStringLiteral(", ")) };
    const QStringList categories = readTexts(stockTemplate, u"category_names");
    if (!categories.isEmpty())
        lines.append(QStringLiteral("Usado em: ") + categories.join(QStringLiteral(", ")));
    // Without supplies the joined names are an empty first line; dropping it keeps the category
    // line from starting after a blank one.
    lines.removeAll(QString());
    return lines.join(u'\n');
}

QJsonObject duplicatedStockTemplate(const QJsonObject& stockTemplate)
{
    QJsonObject copy = stockTemplate;
    copy.remove(QStringLiteral("id"));
    copy.insert("name", QString(stockTemplate.value(u"name").toString() + QStringLiteral(" (cópia)")));
    copy.insert("category_ids", QJsonArray());
    copy.insert("category_names", QJsonArray());
    return copy;
}

QString stockTemplateQuantityText(const QJsonValue& quantity)
{
    const double value = quantity.toDouble(0);
    // Fifteen significant digits hide the binary tail of a double: 0.1 + 0.2 is shown as "0,3". A
    // value that is not a JSON number, even a numeric string, reads as 0.
    return QString::number(value, 'g', 15).replace(u'.', u',');
}

QJsonObject stockTemplateBody(const QString& name, const JsonList& items, const QStringList& categoryIds)
{
    QJsonArray sent;
    // Names and units that rows carry for display are not sent. A key missing from the row stays
    // missing in the body, as QJsonObject does not store undefined values.
    for (const QJsonObject& item : items)
        sent.append(
            QJsonObject { { "stock_item_id", item.value(u"stock_item_id") }, { "quantity", item.value(u"quantity") } });
    return { { "name", name.trimmed() }, { "items", sent },
        { "category_ids", QJsonArray::fromStringList(categoryIds) } };
}

QString stockTemplateSavedText(qint64 affectedProcedures)
{
    if (affectedProcedures == 0)
        return QStringLiteral("Modelo salvo.");
    return QStringLiteral("Modelo salvo. Composição atualizada em ") + QString::number(affectedProcedures)
        + (affectedProcedures == 1 ? QStringLiteral(" atividade.") : QStringLiteral(" atividades."));
}

QList<StockTemplateCategoryChip> stockTemplateCategoryChips(const JsonList& categories)
{
    QList<StockTemplateCategoryChip> chips;
    for (const QJsonObject& category : categories) {
        const QString parent = category.value(u"name").toString();
        chips.append({ stockTemplateIdText(category.value(u"id")), parent });
        // Just one level of children is read, and each child's label repeats its parent's name so
        // the chip can be understood alone.
        for (const QJsonObject& child : readList(category, u"children"))
            chips.append({ stockTemplateIdText(child.value(u"id")),
                parent + QStringLiteral(" › ") + child.value(u"name").toString() });
    }
    return chips;
}

JsonList stockTemplateItemsOf(const QList<StockTemplatePick>& picks, const JsonList& stockItems)
{
    JsonList items;
    for (const StockTemplatePick& pick : picks) {
        QJsonObject item { { "stock_item_id", pick.itemId }, { "quantity", pick.quantity } };
        // The pick's id and quantity are kept even when the stock list does not know the item;
        // then the row is called "Item" and has no unit. Picks are not merged, so two of the same
        // item give two rows.
        const std::optional<QJsonObject> known = recordWithId(stockItems, pick.itemId);
        const QString name = known ? known->value(u"name").toString() : QString();
        item.insert("name", name.isEmpty() ? QStringLiteral("Item") : name);
        if (known)
            item.insert("unit", known->value(u"unit"));
        items.append(item);
    }
    return items;
}

} // namespace oravela
