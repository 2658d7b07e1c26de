/*
 * Keeps the full price, the discount and the final price of a one-service revenue in step while
 * they are edited as text. The change handlers read the stored texts, so the edited field must be
 * written before its handler is called. An edit of the full price or the discount works out the
 * final price, and an edit of the final price works out the discount. Either kind marks the prices
 * as touched, which ends the filling from the catalogue. Step states and the stored body are
 * computed from the same fields on demand.
 */
#include "features/revenue/models/standalone_revenue_form.h"

#include "features/revenue/models/revenue_budget_items.h"

namespace oravela {

std::optional<QJsonObject> StandaloneRevenueForm::procedure() const
{
    // Needed before the search: an id that does not read is an empty optional and would equal an
    // unset choice.
    if (!procedureId)
        return std::nullopt;
    for (const QJsonObject& candidate : procedures) {
        if (jsonIdAsString(candidate.value(u"id")) == procedureId)
            return candidate;
    }
    return std::nullopt;
}

QString StandaloneRevenueForm::procedureLabel() const
{
    const std::optional<QJsonObject> chosen = procedure();
    return chosen ? readText(*chosen, u"label") : QString();
}

int StandaloneRevenueForm::quantity() const
{
    // Text such as "2,5" or a number too large for an int fails to read and counts as 1, so
    // callers can divide by the result.
    bool ok = false;
    const int typed = quantityText.trimmed().toInt(&ok);
    return ok && typed > 0 ? typed : 1;
}

qint64 StandaloneRevenueForm::integralCents() const { return parseCurrencyCents(integralText); }

qint64 StandaloneRevenueForm::finalCents() const { return parseCurrencyCents(finalText); }

bool StandaloneRevenueForm::pricingComplete() const { return procedureId && finalCents() > 0; }

bool StandaloneRevenueForm::paymentComplete() const
{
    return pricingComplete() && revenuePaymentComplete(payment, finalCents());
}

bool StandaloneRevenueForm::isDirty() const
{
    // Prices, quantity and payment alone do not make the form dirty.
    return procedureId || soldBy || !name.trimmed().isEmpty() || !notes.trimmed().isEmpty();
}

QList<RevenueWizardStep> StandaloneRevenueForm::steps() const
{
    const bool chosen = procedureId.has_value();
    // Each entry is label, done, enabled. Pricing opens once a service is chosen, payment only
    // when the final price is also at least one cent; the review step is never marked done.
    return {
        { QStringLiteral("Serviço"), chosen, true },
        { QStringLiteral("Precificação"), pricingComplete(), chosen },
        { QStringLiteral("Pagamento"), paymentComplete(), chosen && finalCents() >= 1 },
        { QStringLiteral("Obs."), !notes.trimmed().isEmpty(), true },
        { QStringLiteral("Revisão"), false, true },
    };
}

void StandaloneRevenueForm::prefillPricing()
{
    if (pricingTouched)
        return;
    const std::optional<QJsonObject> chosen = procedure();
    // A unit price of 15000 and a quantity of 3 fill both prices with 45000. The discount is
    // emptied because the two are then equal; a service without a price fills in zero.
    const qint64 unit = chosen ? jsonWholePart(chosen->value(u"total_price_cents")).value_or(0) : 0;
    const qint64 total = unit * quantity();
    integralText = revenueMoneyText(total);
    discount.text.clear();
    finalText = revenueMoneyText(total);
}

void StandaloneRevenueForm::onIntegralChanged()
{
    pricingTouched = true;
    recomputeFinalFromDiscount();
}

void StandaloneRevenueForm::onDiscountChanged()
{
    pricingTouched = true;
    recomputeFinalFromDiscount();
}

void StandaloneRevenueForm::recomputeFinalFromDiscount()
{
    // The discount is measured against the full price: one worth 2000 on 20000 leaves 18000.
    const qint64 integral = integralCents();
    finalText = revenueMoneyText(integral - discount.cents(integral));
}

void StandaloneRevenueForm::onFinalChanged()
{
    pricingTouched = true;
    const qint64 final = finalCents();
    const qint64 integral = integralCents();
    // A final price above the full one cannot be a discount, so it lifts the full price: 25000
    // typed over 20000 makes both 25000 and empties the discount. Otherwise the discount is
    // restated in its current mode.
    if (final > integral) {
        integralText = revenueMoneyText(final);
        discount.text.clear();
        return;
    }
    discount.text = discountTextFor(discount.mode, integral, final);
}

void StandaloneRevenueForm::toggleDiscountMode(const QString& mode)
{
    if (mode == discount.mode)
        return;
    // Worked out from the two prices and not from the old discount text, so switching the unit
    // leaves the prices alone.
    discount.text = discountTextFor(mode, integralCents(), finalCents());
    discount.mode = mode;
}

QString StandaloneRevenueForm::revenueName() const
{
    const QString typed = name.trimmed();
    if (!typed.isEmpty())
        return typed;
    const QString label = procedureLabel();
    return label.isEmpty() ? QStringLiteral("Serviço") : label;
}

QJsonObject StandaloneRevenueForm::budgetPayload(bool draft, QDate today) const
{
    const qint64 integral = integralCents();
    QJsonObject line;
    if (procedureId)
        line.insert("procedure_id", jsonIdValue(*procedureId));
    const QString label = procedureLabel();
    line.insert("item_name", label.isEmpty() ? QStringLiteral("Serviço") : label);
    line.insert("item_type", "procedure");
    // The count is at least 1, so the division by it holds. 10000 over 3 units gives 3333 each and
    // leaves 1 cent.
    line.insert("quantity", quantity());
    // Whole cents per unit, cut down: what the division leaves goes to an adjustment line.
    line.insert("unit_value_cents", integral / quantity());
    return revenueBudgetBody(
        { revenueName(), integral, finalCents(), discount, &payment, notes, soldBy, { line } }, draft, today);
}

} // namespace oravela
