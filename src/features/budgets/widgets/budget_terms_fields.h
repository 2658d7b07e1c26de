#pragma once

#include "features/budgets/models/budget_money.h"

#include <QDate>
#include <QObject>

class QLineEdit;

namespace oravela {

class AppDateField;
class AppFieldFrame;
class AppSelectField;

// The discount and payment-term fields both budget editors show: the discount kind with its amount or
// percentage field, the payment type, the instalment count and the first due date. The editor places the
// widgets; the fields of a kind or type not chosen hide themselves.
class BudgetTermsFields : public QObject
{
    Q_OBJECT

public:
    // The first due date's picker opens on `today` while no date is set.
    BudgetTermsFields(QDate today, QDate firstDueFrom, QDate firstDueTo, QObject* parent = nullptr);

    // Values of a stored budget (the date range widens to hold a stored first due date).
    void setValues(BudgetDiscountKind kind, const QString& discountText, const QString& paymentType,
        const QString& installmentsText, QDate firstDueDate);

    AppSelectField* discountKindField() const { return m_discountKind; }
    AppFieldFrame* discountValueFrame() const { return m_discountValueFrame; }
    AppFieldFrame* discountPercentFrame() const { return m_discountPercentFrame; }
    AppSelectField* paymentField() const { return m_payment; }
    AppFieldFrame* installmentsFrame() const { return m_installmentsFrame; }
    AppDateField* firstDueField() const { return m_firstDue; }
    QLineEdit* installmentsField() const { return m_installments; }
    // The discount field of the chosen kind, and its frame.
    QLineEdit* discountField() const;
    AppFieldFrame* discountFrame() const;

    BudgetDiscountKind discountKind() const;
    QString discountText() const;
    QString paymentType() const;
    QString installmentsText() const;
    QDate firstDueDate() const;
    bool takesInstallments() const;
    void updateVisibility();

Q_SIGNALS:
    void changed();

private:
    AppSelectField* m_discountKind;
    QLineEdit* m_discountValue;
    QLineEdit* m_discountPercent;
    AppFieldFrame* m_discountValueFrame;
    AppFieldFrame* m_discountPercentFrame;
    AppSelectField* m_payment;
    QLineEdit* m_installments;
    AppFieldFrame* m_installmentsFrame;
    AppDateField* m_firstDue;
    QDate m_firstDueFrom;
    QDate m_firstDueTo;
};

} // namespace oravela
