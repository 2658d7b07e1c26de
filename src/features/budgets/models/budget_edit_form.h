#pragma once

#include "features/budgets/models/budget_item_draft.h"
#include "features/budgets/models/budget_money.h"

#include <QDate>
#include <QJsonObject>
#include <QList>

namespace oravela {

// A stored budget as the edit page holds it.
struct BudgetEditForm
{
    QString name;
    QString notes;
    QDate validUntil;
    QList<BudgetItemDraft> items;
    BudgetDiscountKind discountKind = BudgetDiscountKind::none;
    QString discountText;
    QString paymentType = QStringLiteral("cash");
    QString installmentsText;
    QDate firstDueDate;
    // What the patient already paid: the final value may not fall below it.
    qint64 alreadyPaidCents = 0;

    static BudgetEditForm fromBudget(const QJsonObject& budget);
    qint64 subtotalCents() const;
    qint64 finalCents() const;
};

// Why the page cannot be saved and the step to show (0 information, 1 items, 2 pricing, 3 payment).
struct BudgetEditProblem
{
    int step;
    QString message;
    bool error = false;
};
std::optional<BudgetEditProblem> budgetEditProblem(const BudgetEditForm& form);
// The whole budget for the PUT, with the reason for the change.
QJsonObject budgetEditBody(const BudgetEditForm& form, const QString& justification);

} // namespace oravela
