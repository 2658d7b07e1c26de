#pragma once

#include "features/payments/models/register_payment_draft.h"

#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace oravela {

class AppSelectField;
class AppSwitch;
class BalanceInstallmentRow;
class PaymentCallout;

// What a partial payment leaves open: "Faltam …", and, when reconciled, the interest and the new
// instalments of the balance (one that follows the balance, or several typed by hand).
class PartialPaymentSection : public QWidget
{
    Q_OBJECT

public:
    // `balanceWithInterest` answers the balance with the current interest, read from the dialog's figures.
    PartialPaymentSection(QDate today, std::function<qint64()> balanceWithInterest, QWidget* parent = nullptr);

    bool reconcile() const;
    InterestInput interest() const;
    QList<BalanceDraft> balance() const;
    void setAccounts(const JsonList& accounts);
    // Redraws the texts; in the simple mode the one instalment takes the new balance (the splits changed).
    void refresh(qint64 leftCents, qint64 allocatedCents);

Q_SIGNALS:
    void changed();

private:
    QWidget* buildInterestRow();
    QWidget* buildModeRow();
    void seed();
    void addInstallment(const BalanceDraft& installment);
    void appendInstallment();
    void removeInstallment(BalanceInstallmentRow* row);
    void showRows();
    void interestChanged();
    // Moves the typed interest into the input of the other type, as the same number.
    void carryInterest(bool toPercent);

    QDate m_today;
    std::function<qint64()> m_balanceWithInterest;
    JsonList m_accounts;
    QList<BalanceInstallmentRow*> m_rows;
    PaymentCallout* m_callout;
    AppSwitch* m_reconcile;
    QWidget* m_details;
    AppSelectField* m_interestType;
    QLineEdit* m_interest;
    QLineEdit* m_interestPercent;
    QLabel* m_withInterest;
    AppSwitch* m_hybrid;
    QLabel* m_simpleLabel = nullptr;
    QLabel* m_hybridLabel = nullptr;
    QVBoxLayout* m_rowsLayout;
    QWidget* m_add;
    QLabel* m_mismatch;
};

} // namespace oravela
