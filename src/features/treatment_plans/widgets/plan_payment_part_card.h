#pragma once

#include "core/json/json_read.h"
#include "features/treatment_plans/models/plan_payment_split.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace oravela {

class AppSelectField;

// One part of the plan's payment split: a summary row while concluded, the editing card while open (method,
// account, instalments with their frequency, the first day, the amount, and each instalment's own amount and
// day). It edits the part it is given and tells every change.
class PlanPaymentPartCard : public QWidget
{
    Q_OBJECT

public:
    PlanPaymentPartCard(PlanPaymentPart* part, const PlanSplitContext& context, QWidget* parent = nullptr);

    void setBankAccounts(const JsonList& accounts);
    PlanPaymentPart* part() const { return m_part; }
    // Draws the part again (closed or open, as it now says).
    void redraw() { rebuild(); }

Q_SIGNALS:
    void changed();
    void removeRequested();
    // "Gerenciar contas" of the account select.
    void manageAccountsRequested();

private:
    void rebuild();
    QWidget* buildCollapsed();
    QWidget* buildExpanded();
    QWidget* buildFieldsRow(QWidget* parent);
    void rebuildInstallments();
    QWidget* buildInstallmentsFooter();
    void syncInstallmentFields(int exceptIndex);
    void refreshTypedMarks();
    void refreshTexts();
    void pickStartDate();
    void pickInstallmentDate(int index);
    void setCountText(const QString& text);

    PlanPaymentPart* m_part;
    PlanSplitContext m_context;
    JsonList m_accounts;
    QVBoxLayout* m_layout;
    QPointer<QWidget> m_content;
    QPointer<AppSelectField> m_account;
    QPointer<AppSelectField> m_frequency;
    QPointer<QPushButton> m_date;
    QPointer<QLabel> m_note;
    QPointer<QWidget> m_installments;
    QPointer<QWidget> m_footer;
    QPointer<QLabel> m_sum;
    QPointer<QPushButton> m_evenly;
    // Each instalment's "Voltar ao rateio automático", kept in its place while hidden.
    QList<QPointer<QWidget>> m_undos;
    QPointer<QPushButton> m_conclude;
    QList<QPointer<QLineEdit>> m_amountEdits;
};

} // namespace oravela
