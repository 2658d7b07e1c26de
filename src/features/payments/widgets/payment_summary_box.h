#pragma once

#include "features/payments/models/register_payment_draft.h"

#include <QJsonObject>
#include <QWidget>

class QGridLayout;
class QLabel;

namespace oravela {

// The box atop the payment dialog: the charge, its patient and due day, and the figures that move with the
// discount and the value typed.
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
