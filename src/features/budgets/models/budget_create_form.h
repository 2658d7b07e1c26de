#pragma once

#include "features/budgets/models/budget_item_draft.h"
#include "features/budgets/models/budget_money.h"

#include <QDate>
#include <QJsonObject>
#include <QList>

namespace oravela {

// What the create dialog holds: the name, the items, the discount, the payment terms and the validity.
struct BudgetCreateForm
{
    QString name;
    QList<BudgetItemDraft> items { BudgetItemDraft {} };
    BudgetDiscountKind discountKind = BudgetDiscountKind::none;
    QString discountText;
    QString paymentType = QStringLiteral("cash");
    QString installmentsText;
    QDate firstDueDate;
    QDate validUntil;

    // Every item's total, as the totals line shows while typing.
    qint64 subtotalCents() const;
    qint64 finalCents() const;
};

// The first reason the form cannot be sent, and the field it belongs to.
struct BudgetFormProblem
{
    // `total`: every valid item is free, which is told rather than warned about.
    enum class Field { name, items, total, discount, installments };
    Field field;
    QString message;
};
std::optional<BudgetFormProblem> budgetFormProblem(const BudgetCreateForm& form);

// The request body of a form without problems: the valid items only, the payment keys only where the type
// takes them.
QJsonObject budgetCreateBody(const BudgetCreateForm& form);

// The service answered with a pending budget that has an id: offer to send it for acceptance.
bool offerAcceptanceAfterCreate(const QJsonObject& budget);

} // namespace oravela
