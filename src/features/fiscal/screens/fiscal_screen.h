#pragma once

#include "core/state/load_state.h"
#include "features/fiscal/models/fiscal_page_state.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QAction;
class QStackedWidget;

namespace oravela {

class AppCreateButton;
class AppTabBar;
class CountBadge;
class FiscalConfigTab;
class FiscalEmissorActions;
class FiscalInvoiceActions;
class NfseInvoicesTab;
class PageHeader;
class PageScaffold;

// "Fiscal" ("/fiscal"): the clinic's service invoices ("Notas") and their issuing setup ("Configuração").
// The page holds every piece of fiscal state; both tabs only show what it hands them and call back. Loads go
// through one LoadState: the newest wins, an older answer is dropped.
class FiscalScreen : public QWidget
{
    Q_OBJECT

public:
    explicit FiscalScreen(QWidget* parent = nullptr);
    ~FiscalScreen() override;

    void load();
    const FiscalPageState& state() const { return m_state; }
    const LoadState<FiscalPageData>& loads() const { return m_loads; }
    NfseInvoicesTab* invoicesTab() const { return m_invoicesTab; }
    // Null until the configuration tab is first opened.
    FiscalConfigTab* configTab() const { return m_configTab; }
    AppTabBar* tabBar() const { return m_tabs; }
    PageScaffold* scaffold() const { return m_scaffold; }

private:
    PageHeader* buildHeader();
    void connectInvoicesTab();
    // The page's load asked for, and shown as it comes.
    QCoro::Task<FiscalPageData> loadRequest();
    void showLoad(QCoro::Task<FiscalPageData> loading);
    void loaded(std::exception_ptr error);
    void redraw();
    void showHeaderActions();
    void showConfigInputs();
    void rebuildConfigTab();
    void openEmit();

    FiscalPageState m_state;
    LoadState<FiscalPageData> m_loads;
    QString m_error;
    PageScaffold* m_scaffold;
    AppTabBar* m_tabs = nullptr;
    QStackedWidget* m_pages = nullptr;
    NfseInvoicesTab* m_invoicesTab = nullptr;
    FiscalConfigTab* m_configTab = nullptr;
    QString m_configIdentity;
    FiscalInvoiceActions* m_invoiceActions;
    FiscalEmissorActions* m_emissorActions;
    CountBadge* m_countBadge = nullptr;
    AppCreateButton* m_emitButton = nullptr;
    QAction* m_syncAction = nullptr;
};

} // namespace oravela
