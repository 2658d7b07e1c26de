/*
 * Looks up procedures and categories in the catalogue's JSON lists and applies a chosen procedure
 * to a plan item. Ids are compared as text through jsonIdAsString, and categories are searched two
 * levels deep: the top ones and their "children". Lookups scan the lists in order, and the first
 * match wins.
 */
#include "features/revenue/models/plan_catalogue.h"

#include "core/utils/money_text.h"

#include <QJsonArray>

namespace oravela {

namespace {

std::optional<QString> planCatalogueId(const QJsonObject& record) { return jsonIdAsString(record.value(u"id")); }

// A procedure can name its category in a single field or in a list; either is enough. A missing
// list reads as an empty array and matches nothing.
bool planProcedureInCategory(const QJsonObject& procedure, const QString& categoryId)
{
    if (jsonIdAsString(procedure.value(u"category_id")) == categoryId)
        return true;
    const QJsonArray ids = procedure.value(u"category_ids").toArray();
    return std::ranges::any_of(ids, [&categoryId](const QJsonValue& id) { return jsonIdAsString(id) == categoryId; });
}

} // namespace

std::optional<QJsonObject> PlanCatalogue::procedureById(const std::optional<QString>& id) const
{
    // Two unset optionals compare equal, so without this return an unset id would match a record
    // whose own id reads as none.
    if (!id)
        return std::nullopt;
    for (const QJsonObject& procedure : procedures) {
        if (planCatalogueId(procedure) == id)
            return procedure;
    }
    return std::nullopt;
}

JsonList PlanCatalogue::subcategoriesOf(const std::optional<QString>& categoryId) const
{
    if (!categoryId)
        return {};
    for (const QJsonObject& category : categories) {
        if (planCatalogueId(category) == categoryId)
            return readList(category, u"children");
    }
    return {};
}

JsonList PlanCatalogue::filteredProcedures(const PlanItem& item) const
{
    // The subcategory, being narrower, wins over the category; with neither set the full list is
    // offered.
    const std::optional<QString> filter = item.svcSubcategoryId ? item.svcSubcategoryId : item.svcCategoryId;
    if (!filter)
        return procedures;
    JsonList offered;
    for (const QJsonObject& procedure : procedures) {
        if (planProcedureInCategory(procedure, *filter))
            offered.append(procedure);
    }
    return offered;
}

// Splits one id into category and subcategory. If category 3 has child 7, then 3 gives (3, none)
// and 7 gives (3, 7); an unknown or unset id gives two empty values.
std::pair<std::optional<QString>, std::optional<QString>> PlanCatalogue::resolveCategoryParent(
    const std::optional<QString>& id) const
{
    if (!id)
        return {};
    for (const QJsonObject& category : categories) {
        const std::optional<QString> own = planCatalogueId(category);
        if (own == id)
            return { own, std::nullopt };
        for (const QJsonObject& child : readList(category, u"children")) {
            if (planCatalogueId(child) == id)
                return { own, id };
        }
    }
    return {};
}

QString PlanCatalogue::itemLabel(const PlanItem& item) const
{
    if (item.itemMode == u"imported")
        return item.importedName.value_or(QStringLiteral("Item"));
    if (item.itemMode == u"category") {
        // One id is sought at both levels, so the loop below serves categories and subcategories
        // alike.
        const std::optional<QString> sought = item.subcategoryId ? item.subcategoryId : item.categoryId;
        if (!sought)
            return {};
        for (const QJsonObject& category : categories) {
            if (planCatalogueId(category) == sought)
                return readText(category, u"name", QStringLiteral("Categoria"));
            for (const QJsonObject& child : readList(category, u"children")) {
                if (planCatalogueId(child) == sought)
                    return readText(child, u"name", QStringLiteral("Subcategoria"));
            }
        }
        return {};
    }
    const std::optional<QJsonObject> procedure = procedureById(item.procedureId);
    return procedure ? readText(*procedure, u"label") : QString();
}

// Stores the id even when no procedure has it; price and duration then read as 0, as they do for
// an unset id.
void PlanCatalogue::chooseService(PlanItem& item, const std::optional<QString>& procedureId) const
{
    item.procedureId = procedureId;
    const QJsonObject procedure = procedureById(procedureId).value_or(QJsonObject());
    const qint64 price = jsonWholePart(procedure.value(u"total_price_cents")).value_or(0);
    if (price > 0) {
        // A positive price replaces whatever the field held, and the flag records that the text
        // came from the catalogue.
        item.unitValueText = formatCents(price);
        item.unitValueFromPrice = true;
    } else {
        // Only a value taken from an earlier price is cleared; one typed by hand stays.
        if (item.unitValueFromPrice)
            item.unitValueText.clear();
        item.unitValueFromPrice = false;
    }
    const qint64 duration = jsonWholePart(procedure.value(u"duration_minutes")).value_or(0);
    // Fills a blank field only, so a duration already there, typed or from an earlier choice, is
    // kept.
    if (duration > 0 && item.durationText.trimmed().isEmpty())
        item.durationText = QString::number(duration);
}

} // namespace oravela
