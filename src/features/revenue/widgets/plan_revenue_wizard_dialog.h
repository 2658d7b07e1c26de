#pragma once

#include "features/revenue/models/plan_revenue_form.h"
#include "features/revenue/models/revenue_outcome.h"
#include "features/revenue/widgets/revenue_wizard_shell.h"

#include <memory>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace oravela {

class AppFieldFrame;
class AppSelectField;
class PlanItemCard;
class PlanOriginCard;
class PlanPricingPage;
class RevenuePaymentStepCard;

// "Nova Receita — Plano de Acompanhamento": a follow-up plan sold to one patient in six steps (origin,
// composition, pricing, payment, notes, review), stored as the patient's budget and approved at once; a
// template fills it in one go. How it ended is in `outcome` once it closed.
class PlanRevenueWizardDialog : public RevenueWizardShell
{
    Q_OBJECT

public:
    PlanRevenueWizardDialog(QWidget* context, QString patientId, QString patientName);

    const PlanRevenueForm& form() const { return m_form; }
    bool isLoading() const { return m_loading; }
    AppSelectField* sellerField() const { return m_seller; }
    PlanOriginCard* importCard() const { return m_importCard; }
    PlanOriginCard* createCard() const { return m_createCard; }
    AppSelectField* templateField() const { return m_template; }
    QLineEdit* titleField() const { return m_title; }
    QPushButton* addItemButton() const { return m_addItem; }
    const QList<PlanItemCard*>& itemCards() const { return m_itemCards; }
    PlanPricingPage* pricingPage() const { return m_pricing; }
    RevenuePaymentStepCard* paymentStep() const { return m_payment; }
    QPlainTextEdit* notesField() const { return m_notes; }
    QWidget* reviewPage() const { return m_review; }

private:
    QCoro::Task<> load();
    QWidget* originPage();

    QWidget* compositionPage();
    void rebuildComposition();
    void redraw() override;
    void rebuildReview();
    QWidget* pendenciesBox();
    void goTo(int step) override;
    void chooseTemplate(const QVariant& value);
    QCoro::Task<> applyTemplate(QString templateId, quint64 request);
    void submit() override;
    bool isDirty() const override;
    void saveDraft() override;

    QString m_patientId;
    QString m_patientName;
    PlanRevenueForm m_form;
    bool m_loading = true;
    // Only the answer of the last template chosen fills the wizard.
    quint64 m_templateRequest = 0;
    QList<QWidget*> m_inputs;
    AppSelectField* m_seller = nullptr;
    PlanOriginCard* m_importCard = nullptr;
    PlanOriginCard* m_createCard = nullptr;
    AppSelectField* m_template = nullptr;
    QLineEdit* m_title = nullptr;
    AppFieldFrame* m_titleFrame = nullptr;
    QPushButton* m_addItem = nullptr;
    QWidget* m_emptyComposition = nullptr;
    QWidget* m_itemsPlace = nullptr;
    QVBoxLayout* m_itemColumn = nullptr;
    QList<PlanItemCard*> m_itemCards;
    QLabel* m_compositionTotal = nullptr;
    PlanPricingPage* m_pricing = nullptr;
    RevenuePaymentStepCard* m_payment = nullptr;
    QPlainTextEdit* m_notes = nullptr;
    QWidget* m_review = nullptr;
    QVBoxLayout* m_reviewColumn = nullptr;
};

} // namespace oravela
