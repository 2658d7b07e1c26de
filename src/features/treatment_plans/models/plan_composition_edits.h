#pragma once

#include "features/treatment_plans/models/plan_catalogues.h"
#include "features/treatment_plans/models/plan_form_state.h"

#include <QStringList>

#include <optional>

namespace oravela {

// The changes the composition step makes to the lines, kept in step with the protocol entries that point at
// them. Every function takes the line by its local id; an id no longer in the list changes nothing.

// A new service line at the end; answers its id.
int addPlanItem(PlanFormState& state);
// "Duplicar" (quantity 1: one copy after it) or "Separar em N sessões" (N lines of quantity 1); the line's
// entries, by absolute week, go one to the line itself and one to each copy.
void duplicatePlanItem(PlanFormState& state, int localId);
// The line goes with its protocol entries.
void removePlanItem(PlanFormState& state, int localId);
// Back to the procedure's registered materials, the line's own and its weeks'.
void dropPlanItemComposition(PlanFormState& state, int localId);

void choosePlanItemMode(PlanFormState& state, int localId, const QString& mode);
void choosePlanServiceCategory(PlanFormState& state, int localId, const std::optional<QString>& categoryId);
void choosePlanServiceSubcategory(PlanFormState& state, int localId, const std::optional<QString>& subcategoryId);
void choosePlanProcedure(
    PlanFormState& state, const PlanCatalogues& catalogues, int localId, const std::optional<QString>& procedureId);
void choosePlanCategory(
    PlanFormState& state, const PlanCatalogues& catalogues, int localId, const std::optional<QString>& categoryId);
void choosePlanSubcategory(
    PlanFormState& state, const PlanCatalogues& catalogues, int localId, const std::optional<QString>& subcategoryId);
void choosePlanStockCategory(PlanFormState& state, int localId, const std::optional<QString>& category);
void choosePlanStockItem(
    PlanFormState& state, const PlanCatalogues& catalogues, int localId, const std::optional<QString>& stockItemId);
// The quantity as typed; a line of more than one session cannot stay "single" and becomes weekly.
void setPlanItemQuantity(PlanFormState& state, int localId, const QString& text);
// The frequencies a line may choose: all nine for one session, all but "single" for more.
QStringList planFrequencyKeysFor(const PlanCompositionItem& item);

// The service filters of a line set from where its procedure is filed (a subcategory gives its parent too).
void applyPlanProcedureAutofill(
    const PlanCatalogues& catalogues, PlanCompositionItem& item, const QJsonObject& procedure);
// Minutes and price of the chosen category or subcategory.
void applyPlanCategoryAutofill(const PlanCatalogues& catalogues, PlanCompositionItem& item);

// A product picked from stock with its quantity in thousandths.
struct PlanStockPick
{
    QString itemId {};
    qint64 thousandths = 0;
};
// One stock line per known product, in the picked order, quantity rounded up to whole units (at least 1).
// Answers the names of the products whose fraction was rounded up, for the editor to say so.
QStringList addPlanStockPicks(
    PlanFormState& state, const PlanCatalogues& catalogues, const QList<PlanStockPick>& picks);

// The money text of an amount as the unit-value fields write it.
QString planMoneyText(qint64 cents);

} // namespace oravela
