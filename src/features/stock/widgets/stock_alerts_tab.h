#pragma once

#include "core/state/load_state.h"
#include "features/stock/models/stock_alert_rules.h"

#include <QWidget>

class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace oravela {

class BusyButtonIcon;
class ErrorState;

// "Avisos": the quantity and expiry warnings. The rules load apart from the other tabs, so reloads the
// other tabs start never drop edits made here; "Salvar avisos" works only once the rules were read (a
// save after a failed read would overwrite them with empty lists).
class StockAlertsTab : public QWidget
{
    Q_OBJECT

public:
    explicit StockAlertsTab(QWidget* parent = nullptr);

    void load();
    const StockAlertRules& rules() const { return m_rules; }
    const LoadState<StockAlertRules>& state() const { return m_state; }
    QPushButton* saveButton() const { return m_save; }
    void setMode(const QString& mode);
    void addQuantity();
    void addExpiry();
    void save();

private:
    void rebuild();
    QWidget* quantitySection();
    QWidget* expirySection();
    QWidget* thresholdRow(bool quantity, int index);
    QWidget* fixedRow(const QString& title, const QString& threshold);
    void removeAt(bool quantity, int index);
    void setSaving(bool saving);

    LoadState<StockAlertRules> m_state;
    StockAlertRules m_rules;
    bool m_saving = false;
    QStackedWidget* m_body = nullptr;
    ErrorState* m_error = nullptr;
    QWidget* m_content = nullptr;
    QVBoxLayout* m_sections = nullptr;
    QPushButton* m_save = nullptr;
    BusyButtonIcon* m_saveBusy = nullptr;
};

} // namespace oravela
