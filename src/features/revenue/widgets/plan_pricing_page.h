#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace oravela {

class AppBadge;
class AppSelectField;
class RevenueDiscountField;
struct PlanRevenueForm;

// "Precificação" of the plan wizard: the composition in chips, the costs, fees and tax, the summary down to
// the net profit and margin, and the final value set directly or through a discount. It edits the form in
// place and says `edited` after every change.
class PlanPricingPage : public QWidget
{
    Q_OBJECT

public:
    explicit PlanPricingPage(PlanRevenueForm* form, QWidget* parent = nullptr);

    // Shows the form's figures (after any change, here or elsewhere).
    void refresh();

    QLineEdit* feesField() const { return m_fees; }
    QLineEdit* finalField() const { return m_final; }
    QLineEdit* finalMirrorField() const { return m_finalMirror; }
    AppSelectField* discountModeField() const { return m_discountMode; }
    RevenueDiscountField* discountField() const { return m_discount; }
    QPushButton* grossButton() const { return m_gross; }
    QLineEdit* structureField() const { return m_structure; }
    QLineEdit* taxField() const { return m_tax; }
    QLabel* grossLabel() const { return m_grossValue; }
    QLabel* costsLabel() const { return m_costs; }
    QLabel* feesLabel() const { return m_feesLine; }
    QLabel* taxLabel() const { return m_taxLine; }
    QLabel* profitLabel() const { return m_profit; }
    AppBadge* marginBadge() const { return m_margin; }
    QWidget* chips() const { return m_chips; }

Q_SIGNALS:
    void edited();

private:
    QWidget* buildCosts();
    QWidget* buildSummary();
    QWidget* buildDiscount();
    QLabel* summaryLine(QVBoxLayout* column, const QString& label);
    void refreshChips();
    void finalTyped(const QString& text);

    PlanRevenueForm* m_form;
    QWidget* m_chipsBlock = nullptr;
    QWidget* m_chips = nullptr;
    QLineEdit* m_supplies = nullptr;
    QLineEdit* m_structure = nullptr;
    QLineEdit* m_fees = nullptr;
    QLineEdit* m_tax = nullptr;
    QLabel* m_grossValue = nullptr;
    QLineEdit* m_final = nullptr;
    QPushButton* m_gross = nullptr;
    QLabel* m_costs = nullptr;
    QLabel* m_feesLine = nullptr;
    QLabel* m_taxName = nullptr;
    QLabel* m_taxLine = nullptr;
    QLabel* m_profit = nullptr;
    QWidget* m_marginHolder = nullptr;
    AppBadge* m_margin = nullptr;
    AppSelectField* m_discountMode = nullptr;
    RevenueDiscountField* m_discount = nullptr;
    QLineEdit* m_finalMirror = nullptr;
};

} // namespace oravela
