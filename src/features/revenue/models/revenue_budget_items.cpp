/*
 * Builds the JSON body of a patient's budget from the parts a wizard hands over, writing optional
 * keys only when they have something to say. The items go in last, after a check of their sum
 * against the total before discount.
 */
#include "features/revenue/models/revenue_budget_items.h"

#include "core/json/json_read.h"
#include "core/utils/money_rules.h"

namespace oravela {

QJsonObject revenueBudgetBody(const RevenueBudgetParts& parts, bool draft, QDate today)
{
    QJsonObject body { { "budget_name", draft ? QStringLiteral("(Rascunho) ") + parts.name : parts.name },
        { "total_value_cents", parts.integralCents }, { "final_value_cents", parts.finalCents } };
    // Takes the total before discount as its base, the same figure the items are balanced to
    // below.
    parts.discount.writeBudgetKeys(body, parts.integralCents);
    // A null payment is replaced by a default one, so the lines below need no further check.
    const RevenuePaymentData payment = parts.payment ? *parts.payment : RevenuePaymentData {};
    body.insert("payment_type", draft ? QStringLiteral("cash") : revenuePaymentTypeFor(payment));
    if (!draft && payment.simpleHasInstallments())
        body.insert("installments_count", *payment.simpleInstallments());
    if (!draft && payment.firstDueDate.isValid())
        body.insert("first_due_date", payment.firstDueDate.toString(Qt::ISODate));
    if (!parts.notes.trimmed().isEmpty())
        body.insert("notes", parts.notes.trimmed());
    if (parts.soldBy)
        body.insert("sold_by", *parts.soldBy);
    if (!draft)
        body.insert("payment_splits", buildRevenuePaymentSplits(payment, parts.finalCents, today));
    body.insert("items", balancedBudgetItems(parts.items, parts.integralCents));
    return body;
}

QJsonArray balancedBudgetItems(QJsonArray items, qint64 totalCents)
{
    qint64 sum = 0;
    for (const QJsonValue& value : items) {
        const QJsonObject item = value.toObject();
        // A quantity below 1 counts as one, so such a line still adds its unit value to the sum.
        const qint64 line
            = multiplyCentsHeld(readInt(item, u"unit_value_cents"), std::max<qint64>(readInt(item, u"quantity"), 1));
        sum = addCentsHeld(sum, line);
    }
    // Three sessions of 3333 make 9999; for a total of 10000 a line of 1 cent is added. Lines that
    // reach or pass the total are left as they are.
    if (totalCents > sum) {
        items.append(QJsonObject { { "item_name", QStringLiteral("Ajuste de valor") }, { "item_type", "other" },
            { "quantity", 1 }, { "unit_value_cents", subtractCentsHeld(totalCents, sum) } });
    }
    return items;
}

} // namespace oravela
