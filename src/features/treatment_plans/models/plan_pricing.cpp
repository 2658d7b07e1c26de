/*
 * Works out what a plan sells for, what it costs and what profit is left, from the editor's state
 * and the catalogues. planPricingPreview is the centre: it sums the lines to a gross value, takes
 * off the discount, lets a hand-typed final value win, then collects supplies, fee, minutes, tax
 * and card fee and passes them to priceBreakdown. The functions hold no state, so the same inputs
 * give the same figures. Missing or unreadable amounts mostly count as 0 rather than stopping the
 * calculation. The last functions turn percentages into text and into a margin level.
 */
#include "features/treatment_plans/models/plan_pricing.h"

#include "core/utils/app_masks.h"
#include "core/utils/money_rules.h"
#include "core/utils/money_text.h"
#include "domain/pricing/cents_calculator.h"
#include "features/stock/stock_money.h"

#include <cmath>

namespace oravela {

namespace {

bool planIsCardMethod(const QString& method) { return method == u"cartao_credito" || method == u"cartao_debito"; }

// Debit sets n to 0, so it skips the per-instalment keys and takes the default rate. Credit in 3
// parts reads card_fee_3x; a count outside 1 to 12, or a rate that is not above 0, also falls back
// to the default.
Percent planCardRate(const QJsonObject& config, const QString& method, qint64 installments)
{
    const qint64 n = method == u"cartao_credito" ? installments : 0;
    Percent rate;
    if (n >= 1 && n <= 12)
        rate = percentParameter(config.value(QStringLiteral("card_fee_%1x").arg(n)));
    if (rate.units <= 0)
        rate = percentParameter(config.value(u"default_card_fee_percentage"));
    return rate;
}

// Stock lines take no structure time, and a line without a known duration adds 0. Four sessions of
// 30 minutes give 120. The cast comes before the product so it is computed in 64 bits.
qint64 planStructureMinutes(const PlanFormState& state)
{
    qint64 minutes = 0;
    for (const PlanCompositionItem& line : state.items) {
        if (line.mode != planStockMode)
            minutes += qint64(line.quantity()) * planItemMinutes(line).value_or(0);
    }
    return minutes;
}

} // namespace

qint64 planCompositionCents(const PlanFormState& state)
{
    qint64 total = 0;
    for (const PlanCompositionItem& line : state.items)
        total += line.unitPriceCents() * line.quantity();
    return total;
}

qint64 planSuggestedCents(const PlanFormState& state, qint64 grossCents)
{
    qint64 suggested = grossCents;
    // A discount text that cannot be parsed, or another discount type, leaves the gross value as
    // it is. With a gross of 20000, 10 percent gives 18000; a value discount of 25000 would give
    // -5000, which the last line raises to 0.
    if (state.discountType == u"value") {
        if (const std::optional<qint64> discount = AppMasks::parseCurrencyCents(state.discountText))
            suggested = grossCents - *discount;
    } else if (state.discountType == u"percentage") {
        if (const std::optional<Percent> percent = parsePercent(state.discountText))
            suggested = grossCents - percentOfCents(grossCents, *percent);
    }
    return std::max<qint64>(suggested, 0);
}

qint64 planCardFeeCents(const PlanFormState& state, const QJsonObject& pricingConfig)
{
    qint64 total = 0;
    for (const QJsonObject& part : state.payments) {
        const QString method = readText(part, u"method");
        if (!planIsCardMethod(method))
            continue;
        // The fee is charged on the amount of each part, not on the plan's final value. A part
        // without an instalment count is read as 1.
        total += percentOfCents(
            readInt(part, u"amount_cents"), planCardRate(pricingConfig, method, readInt(part, u"installments", 1)));
    }
    return total;
}

qint64 planAutoFeeCents(const PlanFormState& state, const PlanCatalogues& catalogues)
{
    qint64 total = 0;
    for (const PlanCompositionItem& line : state.items) {
        if (line.mode != planServiceMode || !line.procedureId)
            continue;
        const std::optional<QJsonObject> procedure = catalogues.procedure(line.procedureId);
        const QJsonValue fee = procedure ? procedure->value(u"professional_fee_cost_cents") : QJsonValue();
        const std::optional<qint64> perSession = fee.isDouble() ? jsonWholePart(fee) : std::nullopt;
        // The fee must be a JSON number, whole and above 0. 1500 over 4 sessions adds 6000, while
        // 1500.5 differs from its whole part and adds nothing.
        if (perSession && *perSession > 0 && double(*perSession) == fee.toDouble())
            total += *perSession * line.quantity();
    }
    return total;
}

// Answers for one session or unit; planPricingPreview multiplies by the quantity. Category lines,
// lines without an id and ids not found in the catalogues cost 0.
qint64 planItemSupplyCents(const PlanCatalogues& catalogues, const PlanCompositionItem& item)
{
    if (item.mode == planServiceMode && item.procedureId) {
        const std::optional<QJsonObject> procedure = catalogues.procedure(item.procedureId);
        const std::optional<double> cost
            = procedure ? decimalFromJson(procedure->value(u"supplies_cost_cents")) : std::nullopt;
        return cost ? roundedCents(*cost).value_or(0) : 0;
    }
    if (item.mode == planStockMode && item.stockItemId) {
        const std::optional<QJsonObject> product = catalogues.stockItem(item.stockItemId);
        if (!product)
            return 0;
        // The effective unit cost wins when it is above 0, otherwise the plain unit cost is used.
        // The choice is made in micros, before converting to cents.
        const qint64 effective = stockMicros(product->value(u"effective_unit_cost")).value_or(0);
        return stockMicrosToCents(effective > 0 ? effective : stockMicros(product->value(u"unit_cost")).value_or(0));
    }
    return 0;
}

bool planHasCardPayment(const PlanFormState& state)
{
    return std::any_of(state.payments.begin(), state.payments.end(),
        [](const QJsonObject& part) { return planIsCardMethod(readText(part, u"method")); });
}

std::optional<qint64> planFeeCents(const PlanFormState& state)
{
    return AppMasks::parseCurrencyCents(state.feeText.trimmed());
}

PlanPricingPreview planPricingPreview(const PlanFormState& state, const PlanCatalogues& catalogues)
{
    PlanPricingPreview preview;
    preview.grossCents = planCompositionCents(state);
    preview.suggestedCents = planSuggestedCents(state, preview.grossCents);
    // A custom value of 0 still counts as typed; only an absent one yields to the suggestion.
    // Gross 20000, suggested 18000 and custom 17000 give a discount of 3000.
    preview.finalCents = state.customFinalValueCents.value_or(preview.suggestedCents);
    preview.discountGivenCents = preview.grossCents - preview.finalCents;
    for (const PlanCompositionItem& line : state.items)
        preview.suppliesCents += qint64(line.quantity()) * planItemSupplyCents(catalogues, line);
    const QJsonObject& config = catalogues.pricingConfig;
    PriceBreakdownInputs inputs;
    inputs.priceCents = preview.finalCents;
    inputs.suppliesCents = preview.suppliesCents;
    // The fee comes from the text in the form; planAutoFeeCents is not consulted here.
    inputs.professionalFeeCents = planFeeCents(state).value_or(0);
    inputs.durationMinutes = planStructureMinutes(state);
    const std::optional<double> perMinute = decimalFromJson(config.value(u"structural_cost_per_minute"));
    inputs.structuralCostPerMinute = perMinute ? Decimal4::fromDouble(*perMinute).value_or(Decimal4 {}) : Decimal4 {};
    inputs.tax = percentParameter(config.value(u"default_tax_percentage"));
    inputs.cardFeeCents = planCardFeeCents(state, config);
    const PriceBreakdown breakdown = priceBreakdown(inputs);
    preview.structureCents = breakdown.structuralCents;
    preview.feeCents = breakdown.professionalFeeCents;
    preview.taxCents = breakdown.taxCents;
    preview.cardFeeCents = breakdown.cardFeeCents;
    preview.netProfitCents = breakdown.netCents;
    // The guard avoids dividing by 0. A net profit of 3000 on a final value of 10000 gives 30.0,
    // and a loss gives a negative margin.
    preview.marginPercent
        = preview.finalCents > 0 ? double(preview.netProfitCents) / double(preview.finalCents) * 100.0 : 0.0;
    return preview;
}

QString planPercentLabel(double percent)
{
    // Rounding to one decimal comes first, so 9.96 becomes "10.0" and then "10%". The ".0" is cut
    // while the separator is still a point, before the swap to a comma.
    QString text = QString::number(percent, 'f', 1);
    if (text.endsWith(QStringLiteral(".0")))
        text.chop(2);
    return text.replace(u'.', u',') + u'%';
}

QString planTaxRateText(const QJsonObject& pricingConfig)
{
    const Percent rate = percentParameter(pricingConfig.value(u"default_tax_percentage"));
    if (rate.units % Percent::unitsPerPercent == 0)
        return QString::number(rate.units / Percent::unitsPerPercent);
    return QString::number(rate.value(), 'f', 2);
}

QString planMarginText(double percent) { return QString::number(percent, 'f', 1) + u'%'; }

// Both limits belong to the higher level. A margin of 29.96 is fair even though planMarginText
// writes it as "30.0%".
PlanMarginLevel planMarginLevel(double percent)
{
    if (percent >= 30)
        return PlanMarginLevel::good;
    if (percent >= 10)
        return PlanMarginLevel::fair;
    return PlanMarginLevel::poor;
}

} // namespace oravela
