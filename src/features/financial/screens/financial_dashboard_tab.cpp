/*
 * Swaps the dashboard's panel in and out of a holder widget that stays in the scroll area,
 * following the tab panel's change signal.
 */
#include "features/financial/screens/financial_dashboard_tab.h"

#include "features/financial/widgets/financial_result_panel.h"
#include "features/financial/widgets/financial_tab_panel.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace oravela {

namespace {

const QString dashboardKey = QStringLiteral("dashboard");

} // namespace

FinancialDashboardTab::FinancialDashboardTab(FinancialTabPanel& tabs, QScrollArea& scroll)
    : QObject(&scroll)
    , m_tabs(tabs)
    , m_holder(new QWidget(scroll.viewport()))
{
    auto* layout = new QVBoxLayout(m_holder);
    layout->setContentsMargins(0, 0, 0, 0);
    scroll.setWidget(m_holder);
    tabs.addTab(dashboardKey, QStringLiteral("Dashboard"), &scroll);
    // Connected after addTab, so a change signalled while the tab is added does not reach follow;
    // showIfChosen covers that case.
    connect(&tabs, &FinancialTabPanel::currentChanged, this, &FinancialDashboardTab::follow);
}

void FinancialDashboardTab::showIfChosen()
{
    if (m_tabs.currentKey() == dashboardKey && !m_panel)
        follow(dashboardKey);
}

void FinancialDashboardTab::follow(const QString& key)
{
    // Deleting clears the QPointer, so panel() is null on other tabs; with no panel this does
    // nothing.
    delete m_panel.data();
    if (key != dashboardKey)
        return;
    m_panel = new FinancialResultPanel(m_holder);
    m_holder->layout()->addWidget(m_panel);
}

} // namespace oravela
