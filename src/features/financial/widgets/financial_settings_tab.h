#pragma once

#include "features/financial/services/financial_page_loader.h"

#include <QWidget>

namespace oravela {

class CardMachineSettings;
class FinancialAccountsSettings;
class FinancialCategorySettings;
class FinancialNoticeSettings;
class FinancialTabPanel;

// The "Configurações" tab: income and expense categories, accounts with the pricing defaults, the card
// machines and the notice preferences. It draws from the page's batch and asks the page to load again after a change.
class FinancialSettingsTab : public QWidget
{
    Q_OBJECT

public:
    explicit FinancialSettingsTab(QWidget* parent = nullptr);

    void setData(const FinancialPageData& data, bool canDelete);
    FinancialTabPanel* tabs() const { return m_tabs; }
    FinancialCategorySettings* categories(const QString& type) const;
    FinancialAccountsSettings* accounts() const { return m_accounts; }
    CardMachineSettings* machines() const { return m_machines; }
    FinancialNoticeSettings* notices() const { return m_notices; }

signals:
    void reloadRequested();

private:
    FinancialTabPanel* m_tabs;
    FinancialCategorySettings* m_incomeCategories;
    FinancialCategorySettings* m_expenseCategories;
    FinancialAccountsSettings* m_accounts;
    CardMachineSettings* m_machines;
    FinancialNoticeSettings* m_notices;
};

} // namespace oravela
