#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;
class QLineEdit;

namespace oravela {

class PlanEditor;
class PriceRow;

// The fourth step: what the plan is sold for (suggested and final value, the discount given), what it costs
// (supplies, chair time, fees), the tax and card fees, and the net profit with its margin. Everything is a
// preview worked out again at every change; only the final value and the fees are typed here.
class PlanPricingStep : public QWidget
{
    Q_OBJECT

public:
    PlanPricingStep(PlanEditor& editor, QWidget* parent = nullptr);

    // On entering the step: a blank fee takes the procedures' fees, and the final value shows the suggested
    // one unless it was set by hand.
    void prefill();
    QLineEdit* finalValueEdit() const { return m_finalValue; }
    QLineEdit* feeEdit() const { return m_fee; }

private:
    QWidget* editableRow(const QString& label, QLineEdit* edit, bool bold);
    void refresh();

    PlanEditor& m_editor;
    QLineEdit* m_finalValue = nullptr;
    QLineEdit* m_fee = nullptr;
    PriceRow* m_suggested = nullptr;
    PriceRow* m_discount = nullptr;
    PriceRow* m_supplies = nullptr;
    PriceRow* m_structure = nullptr;
    PriceRow* m_tax = nullptr;
    PriceRow* m_card = nullptr;
    PriceRow* m_profit = nullptr;
    QWidget* m_marginHolder = nullptr;
    QPointer<QWidget> m_margin;
};

} // namespace oravela
