#pragma once

#include <QFrame>

class QLabel;

namespace oravela {

// What the patient already paid, under the edit page's totals: a blue note, or a red one with an error
// mark while the final value falls below it.
class BudgetPaidNote : public QFrame
{
    Q_OBJECT

public:
    explicit BudgetPaidNote(QWidget* parent = nullptr);

    // Hidden when nothing was paid.
    void setAmounts(qint64 finalCents, qint64 paidCents);
    QString text() const;

private:
    QLabel* m_icon;
    QLabel* m_text;
};

} // namespace oravela
