/*
 * Puts the financial settings sections in tabs, each in its own scroll area, and stands between
 * them and the page. Data flows down through setData, which gives each section its part of the
 * page's batch. Changes flow up as reloadRequested, which the category, account and card machine
 * sections share; saved notice preferences go sideways to the accounts section instead.
 */
#include "features/financial/widgets/financial_settings_tab.h"

#include "features/financial/widgets/card_machine_settings.h"
#include "features/financial/widgets/financial_accounts_settings.h"
#include "features/financial/widgets/financial_category_settings.h"
#include "features/financial/widgets/financial_notice_settings.h"
#include "features/financial/widgets/financial_tab_panel.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace oravela {

namespace {

// The scroll area takes ownership of the body and, being resizable, stretches it to the width at
// hand. It has no parent itself until addTab puts it in the tab panel's stack.
QWidget* settingsTabScrolling(QWidget* body)
{
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(body);
    return scroll;
}

} // namespace

FinancialSettingsTab::FinancialSettingsTab(QWidget* parent)
    : QWidget(parent)
    , m_tabs(new FinancialTabPanel(this))
    , m_incomeCategories(new FinancialCategorySettings(QStringLiteral("income")))
    , m_expenseCategories(new FinancialCategorySettings(QStringLiteral("expense")))
    , m_accounts(new FinancialAccountsSettings)
    , m_machines(new CardMachineSettings)
    , m_notices(new FinancialNoticeSettings)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tabs);
    m_tabs->addTab(
        QStringLiteral("cat_receita"), QStringLiteral("Cat. Receita"), settingsTabScrolling(m_incomeCategories));
    m_tabs->addTab(
        QStringLiteral("cat_despesa"), QStringLiteral("Cat. Despesa"), settingsTabScrolling(m_expenseCategories));
    m_tabs->addTab(QStringLiteral("contas"), QStringLiteral("Contas"), settingsTabScrolling(m_accounts));
    m_tabs->addTab(QStringLiteral("maquininhas"), QStringLiteral("Maquininhas"), settingsTabScrolling(m_machines));
    m_tabs->addTab(QStringLiteral("notificacoes"), QStringLiteral("Notificações"), settingsTabScrolling(m_notices));
    // Both sections are of one class and told apart by the type given when they were made.
    for (FinancialCategorySettings* section : { m_incomeCategories, m_expenseCategories })
        connect(section, &FinancialCategorySettings::reloadRequested, this, &FinancialSettingsTab::reloadRequested);
    connect(m_accounts, &FinancialAccountsSettings::reloadRequested, this, &FinancialSettingsTab::reloadRequested);
    connect(m_machines, &CardMachineSettings::reloadRequested, this, &FinancialSettingsTab::reloadRequested);
    // The accounts section takes the saved preferences straight from the notices, so this save
    // needs no reload of the page.
    connect(m_notices, &FinancialNoticeSettings::saved, m_accounts, &FinancialAccountsSettings::setNoticePreferences);
}

void FinancialSettingsTab::setData(const FinancialPageData& data, bool canDelete)
{
    // Both get the same full list of categories, income and expense together.
    m_incomeCategories->setData(data.categories, canDelete);
    m_expenseCategories->setData(data.categories, canDelete);
    // The flag is turned round: the page's data says whether the pricing failed to load, the
    // section is told whether it did load. The notices below get it the same way.
    m_accounts->setData(data.pricingConfig, !data.pricingFailed, data.bankAccounts, canDelete);
    m_machines->setData(data.cardMachines, data.bankAccounts, canDelete);
    m_notices->setConfig(data.pricingConfig, !data.pricingFailed);
}

// Whatever is not exactly "income" gives the expense section, an empty type included, so the
// result is never null.
FinancialCategorySettings* FinancialSettingsTab::categories(const QString& type) const
{
    return type == u"income" ? m_incomeCategories : m_expenseCategories;
}

} // namespace oravela

#include "moc_financial_settings_tab.cpp"
