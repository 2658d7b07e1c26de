/*
 * Works out the plan wizard's figures, step states and budget from its texts and items. Money
 * flows one way: the items add up to the composition, the override may replace that sum, the
 * discount comes off it to give the final text, and tax, profit and margin are read back from that
 * text. The setters keep override, discount and final text in step with each other. Code that
 * edits the items has to call recomputeFromComposition() afterwards, because the final value is
 * stored as text and doesn't follow the list by itself.
 */
#include "features/revenue/models/plan_revenue_form.h"

#include "domain/pricing/cents_calculator.h"
#include "features/revenue/models/revenue_budget_items.h"

#include <QJsonArray>

namespace oravela {

namespace {

// Rounds to the nearest whole, halves away from zero: 5 / 2 gives 3 and -5 / 2 gives -3. The
// denominator must be above zero, since only the remainder is made absolute before the comparison.
qint64 planRoundedDivision(qint64 numerator, qint64 denominator)
{
    const qint64 quotient = numerator / denominator;
    const qint64 rest = numerator % denominator;
    return 2 * qAbs(rest) >= denominator ? quotient + (numerator < 0 ? -1 : 1) : quotient;
}

QString planItemName(const PlanCatalogue& catalogue, const PlanItem& item)
{
    const QString label = catalogue.itemLabel(item);
    return label.isEmpty() ? QStringLiteral("Item sem nome") : label;
}

} // namespace

int PlanRevenueForm::sessionCount() const
{
    int sessions = 0;
    for (const PlanItem& item : items)
        sessions += item.quantity();
    return sessions;
}

qint64 PlanRevenueForm::compositionCents() const
{
    qint64 total = 0;
    for (const PlanItem& item : items)
        total += item.valueCents();
    return total;
}

qint64 PlanRevenueForm::integralCents() const { return integralOverride.value_or(compositionCents()); }

qint64 PlanRevenueForm::finalCents() const { return parseCurrencyCents(finalText); }

qint64 PlanRevenueForm::structureCents() const
{
    // Two fallbacks lead to a cost of zero: one for a setting that is missing or not a number, the
    // other for a number that doesn't convert to Decimal4.
    const Decimal4 perMinute
        = Decimal4::fromDouble(decimalFromJson(pricing.value(u"structural_cost_per_minute")).value_or(0))
              .value_or(Decimal4 {});
    qint64 minutes = 0;
    // Widened before multiplying, so the product is made in 64 bits. The cost is then taken once
    // from the total minutes, not rounded item by item.
    for (const PlanItem& item : items)
        minutes += qint64(item.durationMinutes()) * item.quantity();
    return lineCostCents(perMinute, Decimal4 { minutes * Decimal4::unitsPerOne });
}

qint64 PlanRevenueForm::feesCents() const { return parseCurrencyCents(feesText); }

Percent PlanRevenueForm::taxPercent() const { return percentParameter(pricing.value(u"default_tax_percentage")); }

qint64 PlanRevenueForm::taxCents() const { return percentOfCents(finalCents(), taxPercent()); }

// Goes negative when costs and tax exceed the final value; the margin functions accept that.
qint64 PlanRevenueForm::profitCents() const { return finalCents() - (structureCents() + feesCents() + taxCents()); }

qint64 PlanRevenueForm::marginTenths() const
{
    const qint64 final = finalCents();
    // Profit times 1000 over the final value gives tenths of a percent: 5180 of 10000 cents is
    // 518. The guard also keeps a zero out of the division.
    return final < 1 ? 0 : planRoundedDivision(profitCents() * 1000, final);
}

bool PlanRevenueForm::marginReaches(int percent) const
{
    const qint64 final = finalCents();
    // Without a final value the margin counts as 0, so only a target of 0 or less is reached.
    if (final < 1)
        return percent <= 0;
    // Multiplying both sides avoids the rounding of marginTenths(): 2996 of 10000 shows as 30.0%,
    // yet 299600 is below 300000, so 30 is not reached.
    return profitCents() * 100 >= qint64(percent) * final;
}

QList<PlanCompositionChip> PlanRevenueForm::compositionChips() const
{
    QList<PlanCompositionChip> chips;
    for (const PlanItem& item : items) {
        const QString label = planItemName(catalogue, item);
        // Items merge by shown name, not by id, and chips keep the order in which names first
        // appear. Items without a name gather under the one fallback label.
        auto found = std::ranges::find(chips, label, &PlanCompositionChip::label);
        if (found == chips.end()) {
            chips.append({ label, 0, 0 });
            // The append may move the list's storage, so the iterator is taken again.
            found = chips.end() - 1;
        }
        found->quantity += item.quantity();
        found->cents += item.valueCents();
    }
    return chips;
}

bool PlanRevenueForm::compositionComplete() const
{
    // none_of is true for an empty list, hence the separate check.
    return !items.isEmpty()
        && std::ranges::none_of(items, [this](const PlanItem& item) { return catalogue.itemLabel(item).isEmpty(); });
}

bool PlanRevenueForm::pricingComplete() const { return compositionComplete() && finalCents() > 0; }

bool PlanRevenueForm::paymentComplete() const
{
    return pricingComplete() && revenuePaymentComplete(payment, finalCents());
}

// The checks are nested: a complete payment already requires a final value above zero, which
// requires a composition with every item named.
bool PlanRevenueForm::canSave() const { return !title.trimmed().isEmpty() && paymentComplete(); }

bool PlanRevenueForm::isDirty() const
{
    return !title.trimmed().isEmpty() || !items.isEmpty() || soldBy || !notes.trimmed().isEmpty();
}

QList<RevenueWizardStep> PlanRevenueForm::steps() const
{
    const bool titled = !title.trimmed().isEmpty();
    const bool composed = compositionComplete();
    // The order matters: pendencies() refers to these entries by position, from 0 for the title to
    // 3 for the payment.
    return {
        { QStringLiteral("Origem"), titled, true },
        { QStringLiteral("Composição"), composed, titled },
        { QStringLiteral("Precificação"), pricingComplete(), composed },
        { QStringLiteral("Pagamento"), paymentComplete(), composed && finalCents() > 0 },
        { QStringLiteral("Obs."), !notes.trimmed().isEmpty(), true },
        { QStringLiteral("Revisão"), false, true },
    };
}

QList<PlanPendency> PlanRevenueForm::pendencies() const
{
    QList<PlanPendency> found;
    if (title.trimmed().isEmpty())
        found.append({ QStringLiteral("Título do plano não preenchido"), 0 });
    if (items.isEmpty())
        found.append({ QStringLiteral("Nenhum serviço adicionado à composição"), 1 });
    else if (!compositionComplete())
        found.append({ QStringLiteral("Há itens sem nome na composição"), 1 });
    const qint64 final = finalCents();
    // An empty composition is already reported above, so its zero value isn't listed as a second
    // problem.
    if (final < 1 && !items.isEmpty())
        found.append({ QStringLiteral("Valor final está zerado"), 2 });
    // A missing payment method is only worth reporting once there is a named composition and an
    // amount to pay.
    const bool payable = compositionComplete() && final > 0;
    if (!payment.isHybrid()) {
        if (!payment.method && payable)
            found.append({ QStringLiteral("Método de pagamento não selecionado"), 3 });
        return found;
    }
    if (payment.splits.isEmpty()) {
        if (payable)
            found.append({ QStringLiteral("Nenhuma forma de pagamento adicionada no modo híbrido"), 3 });
        return found;
    }
    // One cent of difference is tolerated, so three forms of 3333 pass for a final value of 10000,
    // while a total of 9998 is reported.
    if (qAbs(payment.totalAllocatedCents() - final) > 1)
        found.append({ QStringLiteral("Valor das formas de pagamento (") + formatCentsBR(payment.totalAllocatedCents())
                + QStringLiteral(") diferente do valor final (") + formatCentsBR(final) + u')',
            3 });
    if (std::ranges::any_of(payment.splits,
            [](const RevenueSplit& split) { return !split.method || parseCurrencyCents(split.amountText) < 1; }))
        found.append({ QStringLiteral("Há formas de pagamento incompletas (sem método ou valor)"), 3 });
    return found;
}

void PlanRevenueForm::setOrigin(const QString& newOrigin)
{
    origin = newOrigin;
    if (newOrigin == u"create")
        integralOverride.reset();
}

void PlanRevenueForm::recomputeFinalFromDiscount()
{
    const qint64 base = integralCents();
    finalText = revenueMoneyText(base - discount.cents(base));
}

void PlanRevenueForm::recomputeFromComposition()
{
    // An override means the user typed the final value, so a change to the items leaves it alone.
    if (!integralOverride)
        recomputeFinalFromDiscount();
}

void PlanRevenueForm::onDiscountChanged()
{
    // Must come before the recalculation, which reads integralCents(). With items of 10000, an
    // override of 12000 and a 10% discount, the result is 9000 and not 10800.
    integralOverride.reset();
    recomputeFinalFromDiscount();
}

void PlanRevenueForm::onFinalChanged(const QString& text)
{
    const qint64 typed = parseCurrencyCents(text);
    const qint64 composition = compositionCents();
    // With items of 10000, typing 12000 makes 12000 the new base and clears the discount. Typing
    // 9000 keeps the items as the base and restates the gap as a discount, "10,0" in percentage
    // mode.
    if (typed > composition) {
        integralOverride = typed;
        discount.text.clear();
    } else {
        integralOverride.reset();
        discount.text = discountTextFor(discount.mode, composition, typed);
    }
    // Written from the typed cents and not recalculated from the discount, whose text is rounded:
    // 200000 out of 300000 becomes "33,33", which would take off 99990 and give 200010.
    finalText = revenueMoneyText(typed);
}

void PlanRevenueForm::toggleDiscountMode(const QString& mode)
{
    if (mode == discount.mode)
        return;
    // Derived from the two totals, not from the old text, so the final value stays put: 1000 off a
    // base of 8000 becomes "12,5".
    discount.text = discountTextFor(mode, integralCents(), finalCents());
    discount.mode = mode;
}

void PlanRevenueForm::useGrossValue()
{
    integralOverride.reset();
    discount.text.clear();
    finalText = revenueMoneyText(compositionCents());
}

QJsonObject PlanRevenueForm::budgetPayload(bool draft, QDate today) const
{
    const QString name = title.trimmed().isEmpty() ? QStringLiteral("Plano sem título") : title.trimmed();
    QJsonArray lines;
    for (const PlanItem& item : items) {
        QJsonObject line;
        const bool service = item.itemMode == u"service";
        // Category and imported lines have no procedure to point to; they go out as "other" and
        // are known by their name alone.
        if (service && item.procedureId)
            line.insert("procedure_id", jsonIdValue(*item.procedureId));
        line.insert("item_name", planItemName(catalogue, item));
        line.insert("item_type", service ? QStringLiteral("procedure") : QStringLiteral("other"));
        line.insert("quantity", item.quantity());
        line.insert("unit_value_cents", item.unitCents());
        lines.append(line);
    }
    // The parts hold a pointer to this form's payment, which is fine because they last only for
    // this call.
    return revenueBudgetBody(
        { name, integralCents(), finalCents(), discount, &payment, notes, soldBy, lines }, draft, today);
}

QString planTaxText(Percent tax)
{
    // Brings the percentage to hundredths, so 6.5% is 650. The padding below keeps 605 as "6.05"
    // and not "6.5".
    const qint64 hundredths = planRoundedDivision(tax.units, Percent::unitsPerPercent / 100);
    const QString sign = hundredths < 0 ? QStringLiteral("-") : QString();
    const qint64 value = qAbs(hundredths);
    if (value % 100 == 0)
        return sign + QString::number(value / 100);
    return sign + QString::number(value / 100) + u'.' + QString::number(value % 100).rightJustified(2, u'0');
}

QString planMarginText(qint64 tenths)
{
    // The sign is written apart because the whole part loses it: -5 tenths has a whole part of 0
    // and must still read "-0.5%".
    const QString sign = tenths < 0 ? QStringLiteral("-") : QString();
    const qint64 value = qAbs(tenths);
    return sign + QString::number(value / 10) + u'.' + QString::number(value % 10) + u'%';
}

} // namespace oravela
