#pragma once

#include "core/json/json_read.h"

#include <QJsonObject>
#include <QList>
#include <QWidget>

class QCheckBox;
class QLabel;
class QPushButton;
class QLineEdit;
class QVBoxLayout;

namespace oravela {

class ElidedLabel;

class AppChipSelect;
class AppSwitch;
class PriceRow;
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
    void setExpenseCategories(JsonList categories);
    // The procedure's name, for the fee expense's default name.
    void setProcedureName(QString name) { m_procedureName = std::move(name); }
    void redraw();

private:
    void buildControls(QVBoxLayout* column);
    void buildBreakdown();
    void showBreakdown();
    QWidget* buildFeePayableLine();
    void showFeePayable();
    void toggleFeePayable(bool on);
    void editFeePayable(bool turningOn);

    ProcedureFormValues& m_values;
    bool m_viewOnly;
    QJsonObject m_config;
    int m_instalments = 0;
    QLineEdit* m_price = nullptr;
    QLineEdit* m_fee = nullptr;
    AppSwitch* m_hospital = nullptr;
    AppSwitch* m_advanced = nullptr;
    AppChipSelect* m_instalmentChip = nullptr;
    JsonList m_expenseCategories;
    QString m_procedureName;
    QWidget* m_feePayableLine = nullptr;
    QCheckBox* m_feePayable = nullptr;
    ElidedLabel* m_feeSummary = nullptr;
    QPushButton* m_adjust = nullptr;
    QWidget* m_breakdown = nullptr;
    QVBoxLayout* m_breakdownColumn = nullptr;
    PriceRow* m_simple = nullptr;
    QWidget* m_advancedSections = nullptr;
    PriceRow* m_suppliesRow = nullptr;
    PriceRow* m_structuralRow = nullptr;
    PriceRow* m_taxRow = nullptr;
    QLabel* m_cardFeePercent = nullptr;
    PriceRow* m_grossRow = nullptr;
    QList<PriceRow*> m_deductionRows;
    PriceRow* m_netRow = nullptr;
};

} // namespace oravela
