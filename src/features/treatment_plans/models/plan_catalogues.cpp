/*
 * Answers the plan editor's questions about its loaded catalogues: which record an id means, where
 * a category sits in the two-level tree, what a line is called and which services or products it
 * may choose. The functions keep no state and leave the catalogues unchanged, handing back copies.
 * Ids are compared as text through jsonIdAsString(). An id that is not found leads to an empty
 * result, a fallback name or the id itself.
 */
#include "features/treatment_plans/models/plan_catalogues.h"

#include "features/stock/stock_money.h"

namespace oravela {

namespace {

// Lower case, then only a–z, 0–9 and the accented Latin letters.
QString planMatchingKey(const QString& text)
{
    // Spaces and punctuation drop out, so "Raio-X" and "raio x" both become "raiox".
    QString key;
    for (const QChar c : text.toLower()) {
        const char16_t u = c.unicode();
        if ((u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') || (u >= 0x00C0 && u <= 0x017F))
            key.append(c);
    }
    return key;
}

} // namespace

std::optional<QJsonObject> PlanCatalogues::procedure(const std::optional<QString>& id) const
{
    return recordWithId(procedures, id);
}

std::optional<QJsonObject> PlanCatalogues::stockItem(const std::optional<QString>& id) const
{
    return recordWithId(stockItems, id);
}

std::optional<QJsonObject> PlanCatalogues::topCategory(const std::optional<QString>& id) const
{
    return recordWithId(categories, id);
}

JsonList planSubcategoriesOf(const PlanCatalogues& catalogues, const std::optional<QString>& categoryId)
{
    const std::optional<QJsonObject> category = catalogues.topCategory(categoryId);
    return category ? readList(*category, u"children") : JsonList();
}

PlanCategoryPair resolvePlanCategoryParent(const PlanCatalogues& catalogues, const std::optional<QString>& id)
{
    if (!id)
        return {};
    // Every top-level category is checked before the first child, so an id present on both levels
    // resolves to the top-level one.
    for (const QJsonObject& top : catalogues.categories) {
        if (jsonIdAsString(top.value(u"id")) == id)
            return { id, std::nullopt };
    }
    for (const QJsonObject& top : catalogues.categories) {
        for (const QJsonObject& child : readList(top, u"children")) {
            if (jsonIdAsString(child.value(u"id")) == id)
                return { jsonIdAsString(top.value(u"id")), id };
        }
    }
    // An unknown id is kept as the category, so the caller does not lose the stored value.
    return { id, std::nullopt };
}

std::optional<QString> planProcedureIdMatching(const PlanCatalogues& catalogues, const std::optional<QString>& text)
{
    if (!text || text->isEmpty())
        return std::nullopt;
    const QString wanted = planMatchingKey(*text);
    // Text made only of punctuation leaves an empty key, which would match a label that is reduced
    // to nothing as well.
    if (wanted.isEmpty())
        return std::nullopt;
    std::optional<QString> found;
    for (const QJsonObject& procedure : catalogues.procedures) {
        if (planMatchingKey(readText(procedure, u"label")) != wanted)
            continue;
        // A second match makes the text ambiguous, and no choice is better founded than the first
        // one found.
        if (found)
            return std::nullopt;
        found = jsonIdAsString(procedure.value(u"id"));
    }
    return found;
}

QString planItemLabel(const PlanCatalogues& catalogues, const PlanCompositionItem& item)
{
    if (item.mode == planStockMode) {
        const std::optional<QJsonObject> product = catalogues.stockItem(item.stockItemId);
        const QString name = product ? readText(*product, u"name") : QString();
        return name.isEmpty() ? QStringLiteral("Insumo") : name;
    }
    if (item.mode == planCategoryMode) {
        // The subcategory is the narrower choice, so it names the line whenever it is set.
        const std::optional<QString> wanted = item.subcategoryId ? item.subcategoryId : item.categoryId;
        for (const QJsonObject& top : catalogues.categories) {
            if (jsonIdAsString(top.value(u"id")) == wanted)
                return readText(top, u"name", QStringLiteral("Categoria"));
            for (const QJsonObject& child : readList(top, u"children")) {
                if (jsonIdAsString(child.value(u"id")) == wanted)
                    return readText(child, u"name", QStringLiteral("Subcategoria"));
            }
        }
        return QStringLiteral("Categoria");
    }
    // Every mode other than stock and category ends here and is named as a procedure. A procedure
    // that is found but has an empty label falls through to the line's description, just like an
    // unknown one.
    const std::optional<QJsonObject> procedure = catalogues.procedure(item.procedureId);
    const QString label = procedure ? readText(*procedure, u"label") : QString();
    if (!label.isEmpty())
        return label;
    return item.description.value_or(QStringLiteral("Serviço"));
}

// An id given both in `category_id` and in `category_ids` appears twice, which does not matter to
// the membership tests made on the result.
QStringList planProcedureCategoryIds(const QJsonObject& procedure)
{
    QStringList ids;
    if (const std::optional<QString> own = jsonIdAsString(procedure.value(u"category_id")))
        ids.append(*own);
    for (const QJsonValue& value : readArray(procedure, u"category_ids")) {
        if (const std::optional<QString> id = jsonIdAsString(value))
            ids.append(*id);
    }
    return ids;
}

JsonList filteredPlanProcedures(const PlanCatalogues& catalogues, const PlanCompositionItem& item)
{
    const std::optional<QString> filter
        = item.serviceSubcategoryId ? item.serviceSubcategoryId : item.serviceCategoryId;
    JsonList shown;
    for (const QJsonObject& procedure : catalogues.procedures) {
        const bool own = item.procedureId && jsonIdAsString(procedure.value(u"id")) == item.procedureId;
        // Only an explicit false hides a procedure; one without the `active` field counts as
        // active.
        if (procedure.value(u"active") == QJsonValue(false) && !own)
            continue;
        // The filter also applies to the line's own procedure. It compares ids literally: with
        // only category 3 chosen, a procedure filed solely under its child 7 is left out.
        if (filter && !planProcedureCategoryIds(procedure).contains(*filter))
            continue;
        shown.append(procedure);
    }
    return shown;
}

JsonList filteredPlanStockItems(const PlanCatalogues& catalogues, const PlanCompositionItem& item)
{
    // No filter means the full list. The comparison below is by category name, since products
    // carry a name and not an id.
    if (!item.stockCategory)
        return catalogues.stockItems;
    JsonList shown;
    for (const QJsonObject& product : catalogues.stockItems) {
        if (readText(product, u"category") == *item.stockCategory)
            shown.append(product);
    }
    return shown;
}

qint64 planStockPriceCents(const QJsonObject& product)
{
    // A missing price counts as 0. A sale price of 0 with a unit cost of 12.50 gives 1250, and
    // with neither the result is 0, which the line-filling code takes as no price.
    const qint64 sale = stockMicros(product.value(u"sale_price")).value_or(0);
    const qint64 price = sale > 0 ? sale : stockMicros(product.value(u"unit_cost")).value_or(0);
    return stockMicrosToCents(price);
}

std::optional<JsonList> planCompositionFrom(const QJsonValue& value)
{
    if (!value.isArray() || value.toArray().isEmpty())
        return std::nullopt;
    return toJsonList(value.toArray());
}

} // namespace oravela
