#pragma once

#include "core/json/json_read.h"
#include "features/treatment_plans/models/plan_composition_item.h"

#include <QStringList>

#include <optional>
#include <utility>

namespace oravela {

// What the plan editor loads once when it opens; a catalogue that failed to load is empty.
struct PlanCatalogues
{
    // Active and inactive ones: id, label, active, category_id, category_ids, prices and costs in cents.
    JsonList procedures {};
    // Two levels: top-level categories with their `children`.
    JsonList categories {};
    // id, name, category (a name), sale_price and unit_cost in reais.
    JsonList stockItems {};
    QStringList stockCategories;
    // The clinic's pricing parameters (tax, card fees, cost of a chair minute).
    QJsonObject pricingConfig;
    // Invoice issuers; none are loaded for a template.
    JsonList fiscalIssuers {};

    std::optional<QJsonObject> procedure(const std::optional<QString>& id) const;
    std::optional<QJsonObject> stockItem(const std::optional<QString>& id) const;
    std::optional<QJsonObject> topCategory(const std::optional<QString>& id) const;
};

// The children of a top-level category (copies, maps only); empty for none or an unknown one.
JsonList planSubcategoriesOf(const PlanCatalogues& catalogues, const std::optional<QString>& categoryId);

// (category, subcategory) of an id: a child gives its parent and itself, anything else itself alone.
using PlanCategoryPair = std::pair<std::optional<QString>, std::optional<QString>>;
PlanCategoryPair resolvePlanCategoryParent(const PlanCatalogues& catalogues, const std::optional<QString>& id);

// The one procedure whose label matches the text once both are lower-cased and stripped of everything but
// letters (accented ones included) and digits; none when no procedure or several do.
std::optional<QString> planProcedureIdMatching(const PlanCatalogues& catalogues, const std::optional<QString>& text);

// The line's name: the product, the category or subcategory, the procedure or the text it came with, or
// "Insumo", "Categoria", "Subcategoria", "Serviço" when the catalogue does not know it.
QString planItemLabel(const PlanCatalogues& catalogues, const PlanCompositionItem& item);

// The services a line may choose: the active ones (and its own, even inactive), narrowed by its subcategory
// filter or else its category filter.
JsonList filteredPlanProcedures(const PlanCatalogues& catalogues, const PlanCompositionItem& item);
JsonList filteredPlanStockItems(const PlanCatalogues& catalogues, const PlanCompositionItem& item);

// What a product sells for, in cents: its sale price, else its unit cost when the sale price is not above 0.
qint64 planStockPriceCents(const QJsonObject& product);
// A list of maps copied from the value; none when it is no list or an empty one.
std::optional<JsonList> planCompositionFrom(const QJsonValue& value);
// The category ids a procedure is filed under: `category_id` and the texts of `category_ids`.
QStringList planProcedureCategoryIds(const QJsonObject& procedure);

} // namespace oravela
