#pragma once

#include <QWidget>

namespace oravela {

class FinancialAccountsSettings;

// The "Contas" settings on their own: they read the pricing defaults and the accounts themselves, and again
// after each change.
class BankAccountsManager : public QWidget
{
    Q_OBJECT

public:
    explicit BankAccountsManager(QWidget* parent = nullptr);

    FinancialAccountsSettings* settings() const { return m_settings; }
    bool isLoading() const { return m_loading; }

private:
    void load();

    FinancialAccountsSettings* m_settings;
    bool m_loading = false;
    bool m_reloadAfter = false;
};

} // namespace oravela
