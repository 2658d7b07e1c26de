/*
 * Works out a plan line's numbers from its field texts at each call, so they follow an edit
 * without any refresh.
 */
#include "features/treatment_plans/models/plan_composition_item.h"

#include "core/utils/app_masks.h"

namespace oravela {

int PlanCompositionItem::quantity() const
{
    bool ok = false;
    const int value = quantityText.trimmed().toInt(&ok);
    // "3" gives 3, while "2,5", "0" and "-2" all give 1, so a total never multiplies by zero.
    return ok && value > 0 ? value : 1;
}

qint64 PlanCompositionItem::unitPriceCents() const { return AppMasks::parseCurrencyCents(unitPriceText).value_or(0); }

PlanCompositionItem PlanCompositionItem::copy(int newLocalId) const
{
    PlanCompositionItem twin = *this;
    twin.localId = newLocalId;
    twin.description.reset();
    return twin;
}

bool planItemHasReference(const PlanCompositionItem& item)
{
    if (item.mode == planStockMode)
        return item.stockItemId.has_value();
    if (item.mode == planCategoryMode)
        return item.categoryId.has_value();
    // Any mode other than stock or category is judged here as a service.
    return item.procedureId.has_value() || item.description.has_value();
}

std::optional<int> planItemMinutes(const PlanCompositionItem& item)
{
    bool ok = false;
    const int minutes = item.durationText.trimmed().toInt(&ok);
    return ok && minutes > 0 ? std::optional(minutes) : std::nullopt;
}

} // namespace oravela
