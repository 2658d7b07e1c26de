#pragma once

#include "features/budgets/revenue_payment.h"
#include "features/revenue/models/revenue_discount.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonObject>

#include <optional>

namespace oravela {

// What both wizards store as the patient's budget.
struct RevenueBudgetParts
{
    QString name;
    qint64 integralCents = 0;
    qint64 finalCents = 0;
    RevenueDiscount discount;
    const RevenuePaymentData* payment = nullptr;
    QString notes;
    std::optional<qint64> soldBy;
    QJsonArray items;
};

// The budget body: its name ("(Rascunho) " in front for a draft), totals, discount, payment keys (a draft
// is "cash" and carries no instalments, due day or payment forms), notes, seller and items.
QJsonObject revenueBudgetBody(const RevenueBudgetParts& parts, bool draft, QDate today);

// The items of a revenue's budget, topped up so that they add up to the total it sends: when the lines come
// short of `totalCents` (a value typed above the composition, or a total that does not divide by the
// quantity), one "Ajuste de valor" line of the difference is added. A budget whose items disagree with its
// own total would show one figure and charge another.
QJsonArray balancedBudgetItems(QJsonArray items, qint64 totalCents);

} // namespace oravela
