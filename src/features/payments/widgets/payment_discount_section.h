#pragma once

#include "features/payments/models/register_payment_draft.h"

#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;

namespace oravela {

class AppFieldFrame;
class AppSelectField;

// The discount granted with the payment: a percentage of what is open or an amount, within the user's limit.
class PaymentDiscountSection : public QWidget
{
    Q_OBJECT

public:
    PaymentDiscountSection(Percent limit, QWidget* parent = nullptr);

    DiscountInput input() const;
    // `problem` is asked on confirmation; its message shows under the field.
    void setProblemCheck(std::function<std::optional<QString>()> problem);
    bool validate();
    // "Valor após desconto: …" while a discount leaves something to pay.
    void showPayable(std::optional<qint64> payableCents);

Q_SIGNALS:
    // The type changed (the text was cleared).
    void typeChanged();
    void textChanged();

private:
    AppSelectField* m_type;
    QLineEdit* m_percent;
    QLineEdit* m_amount;
    AppFieldFrame* m_percentFrame;
    AppFieldFrame* m_amountFrame;
    QLabel* m_payable;
};

} // namespace oravela
