#pragma once

#include "features/revenue/models/revenue_outcome.h"
#include "features/revenue/models/standalone_revenue_form.h"
#include "features/revenue/widgets/revenue_wizard_shell.h"

#include <memory>

class QLineEdit;
class QPlainTextEdit;
class QVBoxLayout;

namespace oravela {

class AppSelectField;
class RevenueDiscountField;
class RevenuePaymentStepCard;

// "Nova Receita — Serviço Avulso": one service of the catalogue sold to one patient, in five steps (service,
// pricing, payment, notes, review), stored as the patient's budget and approved at once. How it ended
// (created, stored without approval, a draft, or nothing) is in `outcome` once it closed.
class StandaloneRevenueWizardDialog : public RevenueWizardShell
{
    Q_OBJECT

public:
    StandaloneRevenueWizardDialog(QWidget* context, QString patientId, QString patientName);

    const StandaloneRevenueForm& form() const { return m_form; }
    bool isLoading() const { return m_loading; }
    QLineEdit* nameField() const { return m_name; }
    AppSelectField* sellerField() const { return m_seller; }
    AppSelectField* serviceField() const { return m_service; }
    QLineEdit* quantityField() const { return m_quantity; }
    QLineEdit* integralField() const { return m_integral; }
    AppSelectField* discountModeField() const { return m_discountMode; }
    RevenueDiscountField* discountField() const { return m_discount; }
    QLineEdit* finalField() const { return m_final; }
    QPlainTextEdit* notesField() const { return m_notes; }
    RevenuePaymentStepCard* paymentStep() const { return m_payment; }

private:
    QCoro::Task<> load();
    QWidget* servicePage();
    QWidget* pricingPage();
    void redraw() override;
    void showPricing();
    void rebuildReview();
    void goTo(int step) override;
    void submit() override;
    bool isDirty() const override;
    void saveDraft() override;

    QString m_patientId;
    QString m_patientName;
    StandaloneRevenueForm m_form;
    bool m_loading = true;
    QList<QWidget*> m_inputs;
    QLineEdit* m_name = nullptr;
    AppSelectField* m_seller = nullptr;
    AppSelectField* m_service = nullptr;
    QLineEdit* m_quantity = nullptr;
    QLineEdit* m_integral = nullptr;
    AppSelectField* m_discountMode = nullptr;
    RevenueDiscountField* m_discount = nullptr;
    QLineEdit* m_final = nullptr;
    QPlainTextEdit* m_notes = nullptr;
    RevenuePaymentStepCard* m_payment = nullptr;
    QWidget* m_review = nullptr;
    QVBoxLayout* m_reviewColumn = nullptr;
};

} // namespace oravela
