/*
 * Checks a new budget's form and turns it into the request body. budgetFormProblem() has to pass
 * first, because budgetCreateBody() checks nothing and leaves invalid items out silently. Amounts
 * are whole cents, and both functions take their total from the valid items only.
 */
#include "features/budgets/models/budget_create_form.h"

#include "core/json/json_read.h"
#include "features/budgets/models/budget_record.h"

#include <QJsonArray>

namespace oravela {

namespace {

QList<BudgetItemDraft> validItems(const QList<BudgetItemDraft>& items)
{
    QList<BudgetItemDraft> valid;
    for (const BudgetItemDraft& item : items) {
        if (item.isValid())
            valid.append(item);
    }
    return valid;
}

qint64 totalOf(const QList<BudgetItemDraft>& items)
{
    qint64 total = 0;
    for (const BudgetItemDraft& item : items)
        total += item.totalCents();
    return total;
}

QString isoDay(QDate day) { return day.toString(Qt::ISODate); }

} // namespace

qint64 BudgetCreateForm::subtotalCents() const { return totalOf(items); }

qint64 BudgetCreateForm::finalCents() const { return applyBudgetDiscount(subtotalCents(), discountKind, discountText); }

// The order matters: the discount is checked against a total already known to be above zero.
std::optional<BudgetFormProblem> budgetFormProblem(const BudgetCreateForm& form)
{
    using Field = BudgetFormProblem::Field;
    if (form.name.trimmed().isEmpty())
        return BudgetFormProblem { Field::name, QStringLiteral("Informe o nome do orçamento") };
    // An item with some content must be reported here, since the filter below would drop what the
    // user typed. An untouched row passes and is left out.
    for (const BudgetItemDraft& item : form.items) {
        if (item.hasContent() && !item.isValid())
            return BudgetFormProblem { Field::items, incompleteBudgetItemMessage(item.itemName()) };
    }
    const QList<BudgetItemDraft> valid = validItems(form.items);
    if (valid.isEmpty())
        return BudgetFormProblem { Field::items,
            QStringLiteral("Preencha ao menos um item com nome, quantidade e valor") };
    const qint64 total = totalOf(valid);
    if (total <= 0)
        return BudgetFormProblem { Field::total, QStringLiteral("Informe ao menos um item com valor válido") };
    if (const auto error = budgetDiscountError(total, form.discountKind, form.discountText))
        return BudgetFormProblem { Field::discount, *error };
    // An absent count does not equal 0, so it passes and the body omits the key; only a count read
    // as 0 is refused.
    if (isInstallmentPaymentType(form.paymentType) && readInstallmentCount(form.installmentsText) == 0)
        return BudgetFormProblem { Field::installments,
            QStringLiteral("Informe de 1 a %1 parcelas").arg(maxBudgetInstallments) };
    return std::nullopt;
}

QJsonObject budgetCreateBody(const BudgetCreateForm& form)
{
    const QList<BudgetItemDraft> valid = validItems(form.items);
    const qint64 total = totalOf(valid);
    const qint64 final = applyBudgetDiscount(total, form.discountKind, form.discountText);
    QJsonArray items;
    for (const BudgetItemDraft& item : valid)
        items.append(item.toPayload());
    QJsonObject body { { "budget_name", form.name.trimmed() }, { "total_value_cents", total },
        { "final_value_cents", final }, { "payment_type", form.paymentType }, { "items", items } };
    if (form.discountKind == BudgetDiscountKind::value) {
        body.insert("discount_type", QStringLiteral("value"));
        // Sent as the difference, so the three amounts agree: a total of 10000 and a final value
        // of 9000 give 1000.
        body.insert("discount_value_cents", total - final);
    } else if (form.discountKind == BudgetDiscountKind::percentage) {
        body.insert("discount_type", QStringLiteral("percentage"));
        // Text that can't be read as a percentage falls back to a default Percent.
        body.insert("discount_percentage", readBudgetPercent(form.discountText).value_or(Percent {}).value());
    }
    if (isInstallmentPaymentType(form.paymentType)) {
        if (const std::optional<int> count = readInstallmentCount(form.installmentsText))
            body.insert("installments_count", *count);
        // The first due date goes only with installments, and only when one was picked.
        if (form.firstDueDate.isValid())
            body.insert("first_due_date", isoDay(form.firstDueDate));
    }
    if (form.validUntil.isValid())
        body.insert("valid_until", isoDay(form.validUntil));
    return body;
}

bool offerAcceptanceAfterCreate(const QJsonObject& budget)
{
    // Both are needed: without an id there is no budget to send for acceptance.
    return jsonIdAsString(budget.value(u"id")).has_value() && budget.value(u"status").toString() == u"pending";
}

} // namespace oravela
