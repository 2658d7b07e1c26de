#pragma once

#include "features/treatment_plans/models/plan_catalogues.h"
#include "features/treatment_plans/models/plan_form_state.h"

#include <QString>

#include <optional>

namespace oravela {

// What the plan sells for and costs the clinic, in cents, from the editor's state; recomputed on every
// redraw, never stored. Every figure goes through the one cents calculator.
struct PlanPricingPreview
{
    qint64 grossCents = 0;
    // The gross value less the discount the plan carries, never below 0.
    qint64 suggestedCents = 0;
    // The final value typed by hand, else the suggested one.
    qint64 finalCents = 0;
    // Gross less final (below zero for a plan sold above its lines).
    qint64 discountGivenCents = 0;
    qint64 suppliesCents = 0;
    qint64 structureCents = 0;
    qint64 feeCents = 0;
    qint64 taxCents = 0;
    qint64 cardFeeCents = 0;
    qint64 netProfitCents = 0;
    // Of the final value; 0 when the final value is not above 0.
    double marginPercent = 0;
};

PlanPricingPreview planPricingPreview(const PlanFormState& state, const PlanCatalogues& catalogues);
// Σ unit value × quantity over every line.
qint64 planCompositionCents(const PlanFormState& state);
// The suggested value for a gross value.
qint64 planSuggestedCents(const PlanFormState& state, qint64 grossCents);
// The fee of the card parts of the payment split, each at the rate of its instalments.
qint64 planCardFeeCents(const PlanFormState& state, const QJsonObject& pricingConfig);
// The professional fees of the service lines whose procedure carries one per session.
qint64 planAutoFeeCents(const PlanFormState& state, const PlanCatalogues& catalogues);
// Supplies of one session (a procedure's registered cost, a product's unit cost).
qint64 planItemSupplyCents(const PlanCatalogues& catalogues, const PlanCompositionItem& item);
bool planHasCardPayment(const PlanFormState& state);
// The fee text as exact cents; none when blank or not an amount.
std::optional<qint64> planFeeCents(const PlanFormState& state);

// 12.5 → "12,5%", 10 → "10%".
QString planPercentLabel(double percent);
// The tax rate as the tax row names it: "6" or "6.50".
QString planTaxRateText(const QJsonObject& pricingConfig);
// "30.0%": the margin as its badge writes it.
QString planMarginText(double percent);
enum class PlanMarginLevel { good, fair, poor };
// From 30 % good, from 10 % fair, below poor (the unrounded margin decides).
PlanMarginLevel planMarginLevel(double percent);

} // namespace oravela
