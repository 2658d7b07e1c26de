/*
 * Fills the edit form from a stored budget, checks it and builds the body that replaces the
 * budget. The usual path is fromBudget(), the user's changes, budgetEditProblem() until it finds
 * nothing, then budgetEditBody(), which leaves invalid items out without a message. The number in
 * a problem is the step it belongs to: 0 for the name, 1 for the items, 2 for the discount and 3
 * for the payment.
 */
#include "features/budgets/models/budget_edit_form.h"

#include "core/json/json_read.h"
#include "core/time/service_instant.h"
#include "core/utils/money_text.h"
#include "core/utils/plural_text.h"
#include "features/budgets/models/budget_record.h"

#include <QJsonArray>

namespace oravela {

namespace {

// Writes the stored discount as the user would type it, because the form keeps text and parses it
// again. A stored 12.5 becomes "12,5", with at most ten significant digits. A missing amount gives
// empty text.
QString discountTextOf(const QJsonObject& budget, BudgetDiscountKind kind)
{
    if (kind == BudgetDiscountKind::value && budget.contains(u"discount_value_cents"))
        return formatCents(readInt(budget, u"discount_value_cents"));
    if (kind == BudgetDiscountKind::percentage && budget.value(u"discount_percentage").isDouble())
        return QString::number(budget.value(u"discount_percentage").toDouble(), 'g', 10).replace(u'.', u',');
    return {};
}

// An invalid day becomes an explicit null, so a date the user cleared is sent as cleared.
QJsonValue dayOrNull(QDate day)
{
    return day.isValid() ? QJsonValue(day.toString(Qt::ISODate)) : QJsonValue(QJsonValue::Null);
}

} // namespace

BudgetEditForm BudgetEditForm::fromBudget(const QJsonObject& budget)
{
    BudgetEditForm form;
    form.name = readText(budget, u"budget_name");
    form.notes = readText(budget, u"notes");
    form.validUntil = parseServiceDate(budget.value(u"valid_until")).value_or(QDate());
    for (const QJsonValue& item : readArray(budget, u"items"))
        form.items.append(BudgetItemDraft::fromStored(item.toObject()));
    // A budget without items still gets one row to fill in.
    if (form.items.isEmpty())
        form.items.append(BudgetItemDraft {});
    form.discountKind = budgetDiscountKind(budget.value(u"discount_type"));
    form.discountText = discountTextOf(budget, form.discountKind);
    form.paymentType = readText(budget, u"payment_type", QStringLiteral("cash"));
    // An absent or null count leaves the text empty; reading it as a number would put one there
    // that was never stored.
    if (budget.contains(u"installments_count") && !budget.value(u"installments_count").isNull())
        form.installmentsText = QString::number(readInt(budget, u"installments_count"));
    form.firstDueDate = parseServiceDate(budget.value(u"first_due_date")).value_or(QDate());
    form.alreadyPaidCents = readInt(budget, u"receivable_paid_cents");
    return form;
}

qint64 BudgetEditForm::subtotalCents() const
{
    qint64 total = 0;
    for (const BudgetItemDraft& item : items)
        total += item.totalCents();
    return total;
}

qint64 BudgetEditForm::finalCents() const { return applyBudgetDiscount(subtotalCents(), discountKind, discountText); }

// Returns the first problem only, in the order of the steps.
std::optional<BudgetEditProblem> budgetEditProblem(const BudgetEditForm& form)
{
    if (form.name.trimmed().isEmpty())
        return BudgetEditProblem { 0, QStringLiteral("Informe o nome do orçamento") };
    // Comes before the check of single items, so a form whose only item is half filled gets this
    // general message and not the one naming the item.
    if (std::ranges::none_of(form.items, &BudgetItemDraft::isValid))
        return BudgetEditProblem { 1, QStringLiteral("Informe ao menos um item com valor válido") };
    for (const BudgetItemDraft& item : form.items) {
        if (item.hasContent() && !item.isValid())
            return BudgetEditProblem { 1, incompleteBudgetItemMessage(item.itemName()) };
    }
    for (const BudgetItemDraft& item : form.items) {
        // Sessions already done can't be taken back: with 3 done, a quantity of 2 is refused and 3
        // is accepted. Items with none done skip the check.
        if (item.sessionsDone >= 1 && item.quantityValue() < item.sessionsDone)
            return BudgetEditProblem { 1,
                QStringLiteral("O item \"%1\" já tem %2 — a quantidade mínima é %3.")
                    .arg(item.name.trimmed(),
                        countedText(item.sessionsDone, QStringLiteral("sessão realizada"),
                            QStringLiteral("sessões realizadas")))
                    .arg(item.sessionsDone) };
    }
    if (const auto error = budgetDiscountError(form.subtotalCents(), form.discountKind, form.discountText))
        return BudgetEditProblem { 2, *error };
    // Equality is allowed. With 50000 cents paid, a subtotal of 60000 less a discount of 15000
    // gives 45000 and is refused; a discount of 10000 passes.
    if (form.finalCents() < form.alreadyPaidCents)
        return BudgetEditProblem { 2,
            QStringLiteral("O valor final (%1) não pode ficar menor que o já pago (%2).")
                .arg(formatCents(form.finalCents()), formatCents(form.alreadyPaidCents)) };
    // As in the create form, an absent count passes and only 0 is refused.
    if (isInstallmentPaymentType(form.paymentType) && readInstallmentCount(form.installmentsText) == 0)
        return BudgetEditProblem { 3, QStringLiteral("Informe de 1 a %1 parcelas").arg(maxBudgetInstallments) };
    return std::nullopt;
}

QJsonObject budgetEditBody(const BudgetEditForm& form, const QString& justification)
{
    QJsonArray items;
    qint64 total = 0;
    for (const BudgetItemDraft& item : form.items) {
        if (!item.isValid())
            continue;
        QJsonObject payload = item.toPayload();
        // The whole budget goes back: an item without a procedure says so.
        if (!payload.contains(u"procedure_id"))
            payload.insert(QStringLiteral("procedure_id"), QJsonValue(QJsonValue::Null));
        items.append(payload);
        // Summed in the same loop that picks the items, so the total matches the items sent.
        total += item.totalCents();
    }
    const qint64 final = applyBudgetDiscount(total, form.discountKind, form.discountText);
    const QJsonValue none(QJsonValue::Null);
    // Unlike the create body, unused discount keys and an empty validity are sent as null, which
    // tells a removed value from one left unmentioned. Switching from a percentage to an amount
    // sends the amount and a null percentage.
    QJsonObject body { { "budget_name", form.name.trimmed() }, { "total_value_cents", total },
        { "final_value_cents", final }, { "payment_type", form.paymentType }, { "notes", form.notes.trimmed() },
        { "justification", justification.trimmed() }, { "items", items }, { "valid_until", dayOrNull(form.validUntil) },
        { "discount_type",
            budgetDiscountCode(form.discountKind) ? QJsonValue(*budgetDiscountCode(form.discountKind)) : none },
        { "discount_value_cents", form.discountKind == BudgetDiscountKind::value ? QJsonValue(total - final) : none },
        { "discount_percentage",
            form.discountKind == BudgetDiscountKind::percentage
                ? QJsonValue(readBudgetPercent(form.discountText).value_or(Percent {}).value())
                : none } };
    // The two installment keys are present only for these payment types; within them, an absent
    // count or date is null.
    if (isInstallmentPaymentType(form.paymentType)) {
        const std::optional<int> count = readInstallmentCount(form.installmentsText);
        body.insert("installments_count", count ? QJsonValue(*count) : none);
        body.insert("first_due_date", dayOrNull(form.firstDueDate));
    }
    return body;
}

} // namespace oravela
