#pragma once

#include "features/payments/models/register_payment_draft.h"

#include <QJsonObject>
#include <QWidget>

class QGridLayout;
class QLabel;

namespace oravela {

// What the entry is and how much is still owed; follows the typed discount and value.
class PaymentSummaryBox : public QWidget
{
    Q_OBJECT

public:
    PaymentSummaryBox(const QJsonObject& entry, QWidget* parent = nullptr);

    void showFigures(const RegisterPaymentDraft& draft);

private:
    QLabel* addRow(const QString& label, const QString& value = {});

    QGridLayout* m_grid;
    QLabel* m_total;
    QLabel* m_paid;
    QLabel* m_discountLabel;
    QLabel* m_discount;
    QLabel* m_remaining;
};

} // namespace oravela
