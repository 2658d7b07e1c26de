#pragma once

#include "features/budgets/models/budget_money.h"

#include <QFrame>

class QVBoxLayout;

namespace oravela {

// The totals both budget editors show, in a shaded box: "Subtotal", the discount in red when there is one,
// and the final line larger, each amount at the right.
class BudgetTotalsBox : public QFrame
{
    Q_OBJECT

public:
    // `finalLabel`: "Total" in the create dialog, "Valor final" on the edit page.
    explicit BudgetTotalsBox(QString finalLabel, QWidget* parent = nullptr);

    void setTotals(qint64 subtotalCents, qint64 finalCents, BudgetDiscountKind kind);
    // The lines as text ("Subtotal: R$ 350,00" and so on, one a line).
    QString text() const { return m_text; }

private:
    QString m_finalLabel;
    QVBoxLayout* m_rows;
    QString m_text;
};

} // namespace oravela
