#pragma once

#include <QJsonObject>
#include <QWidget>

class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace oravela {

class AppChipSelect;
class AppSwitch;
struct ProcedureFormValues;

// The "Precificação" tab: the price charged and, with advanced pricing, its breakdown into supplies,
// structure, professional fee, tax and card fee down to the net value. Figures follow every keystroke; the
// instalment choice only steers the preview and is never saved.
class ProcedurePricingPage : public QWidget
{
    Q_OBJECT

public:
    ProcedurePricingPage(ProcedureFormValues& values, bool viewOnly, QWidget* parent = nullptr);

    void setPricingConfig(QJsonObject config);
    void redraw();

private:
    void buildControls(QVBoxLayout* column);
    void showBreakdown();

    ProcedureFormValues& m_values;
    bool m_viewOnly;
    QJsonObject m_config;
    int m_instalments = 0;
    QLineEdit* m_price = nullptr;
    QLineEdit* m_fee = nullptr;
    AppSwitch* m_hospital = nullptr;
    AppSwitch* m_advanced = nullptr;
    AppChipSelect* m_instalmentChip = nullptr;
    QWidget* m_breakdown = nullptr;
    QVBoxLayout* m_breakdownColumn = nullptr;
};

} // namespace oravela
