#pragma once

#include <QObject>
#include <QPointer>

class QScrollArea;

namespace oravela {

class FinancialResultPanel;
class FinancialTabPanel;

// The financial page's "Dashboard" tab inside `scroll`: its panel loads its own sections, so a new one is made each
// time the tab is chosen and the one shown goes when another tab is.
class FinancialDashboardTab final : public QObject
{
public:
    FinancialDashboardTab(FinancialTabPanel& tabs, QScrollArea& scroll);

    // The panel while the tab is shown, else null.
    FinancialResultPanel* panel() const { return m_panel.data(); }
    // For a page that opens on the tab: its panel, unless one is shown already.
    void showIfChosen();

private:
    void follow(const QString& key);

    FinancialTabPanel& m_tabs;
    QWidget* m_holder;
    QPointer<FinancialResultPanel> m_panel;
};

} // namespace oravela
