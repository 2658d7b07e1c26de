#pragma once

#include "core/json/json_read.h"
#include "features/payments/models/register_payment_draft.h"

#include <QWidget>

class QLineEdit;

class QBoxLayout;

namespace oravela {

class AppDateField;
class AppIconButton;
class AppSelectField;

// One new instalment of what a partial payment left open: method, account, amount and due day (none leaves
// it open). In the simple mode the amount follows the balance and is not typed.
class BalanceInstallmentRow : public QWidget
{
    Q_OBJECT

public:
    BalanceInstallmentRow(const BalanceDraft& installment, QDate today, QWidget* parent = nullptr);

    BalanceDraft installment() const;
    void setAmountCents(qint64 cents);
    void setAccounts(const JsonList& accounts);
    void setEditable(bool editable);
    void setRemovable(bool removable);
    bool isSideBySide() const;

Q_SIGNALS:
    void changed();
    void removeRequested();

private:
    void showAccount();
    void arrange();

    BalanceDraft m_installment;
    JsonList m_accounts;
    AppSelectField* m_method;
    AppSelectField* m_account;
    QLineEdit* m_amount;
    AppDateField* m_due;
    AppIconButton* m_remove;
    QBoxLayout* m_layout;
};

} // namespace oravela
