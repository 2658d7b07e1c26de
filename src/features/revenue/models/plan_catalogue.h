#pragma once

#include "core/json/json_read.h"
#include "features/revenue/models/plan_item.h"

#include <optional>
#include <utility>

namespace oravela {

// The clinic's procedures and their category tree, as the plan composition reads them.
struct PlanCatalogue
{
    JsonList procedures;
    JsonList categories;

    std::optional<QJsonObject> procedureById(const std::optional<QString>& id) const;
    // The subcategories of a top-level category; none for an unknown one.
    JsonList subcategoriesOf(const std::optional<QString>& categoryId) const;
    // The procedures a service item offers: all, or those of its subcategory (else category) filter.
    JsonList filteredProcedures(const PlanItem& item) const;
    // (category, subcategory) for the id of a category or of a subcategory; (none, none) when unknown.
    std::pair<std::optional<QString>, std::optional<QString>> resolveCategoryParent(
        const std::optional<QString>& id) const;
    // The item's display name; empty when it has none yet.
    QString itemLabel(const PlanItem& item) const;

    // Choosing a service: its catalogue price becomes the unit value (a service without a price unlocks the
    // field and drops a price the previous service brought), its duration fills an empty one.
    void chooseService(PlanItem& item, const std::optional<QString>& procedureId) const;
};

} // namespace oravela
