#pragma once

#include "core/state/load_state.h"
#include "core/widgets/dialogs/app_dialog.h"
#include "features/stock/services/stock_settings_fetch.h"
#include "features/stock/stock_settings.h"

#include <QList>

class QStackedWidget;

namespace oravela {

class AppTabBar;
class ErrorState;
class StockAlertsTab;
class StockSettingsListTab;

// The stock settings: one load of every list, the tabs drawn from it. Nothing can be written before a load
// succeeded (the tabs stay hidden behind the spinner or the retry); a reload keeps the tabs on screen.
class StockSettingsDialog : public AppDialog
{
    Q_OBJECT

public:
    StockSettingsDialog(QWidget* context, StockSettingsTab initial);

    void load();
    void showTab(StockSettingsTab tab);
    const LoadState<StockSettingsData>& state() const { return m_state; }
    // The list tabs (every tab but the warnings).
    StockSettingsListTab* tab(StockSettingsTab which) const;
    StockAlertsTab* alertsTab() const { return m_alerts; }

private:
    void redraw();

    LoadState<StockSettingsData> m_state;
    AppTabBar* m_bar = nullptr;
    QStackedWidget* m_body = nullptr;
    QStackedWidget* m_pages = nullptr;
    ErrorState* m_error = nullptr;
    QList<StockSettingsListTab*> m_tabs;
    StockAlertsTab* m_alerts = nullptr;
};

} // namespace oravela
