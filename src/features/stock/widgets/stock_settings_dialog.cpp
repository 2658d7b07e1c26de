/*
 * Shows the stock settings as five tabs above a body that switches between a spinner, an error
 * page and the tab pages. load() fetches the settings into m_state, and redraw() picks the body
 * page from that state and hands the data to the four list tabs. A change reported by one of those
 * tabs, or a retry from the error page, runs load() again. The alerts tab stands apart: it gets no
 * data from here and does not trigger a reload.
 */
#include "features/stock/widgets/stock_settings_dialog.h"

#include "core/api/error_texts.h"
#include "core/async/load_into.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/navigation/app_tab_bar.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/error_state.h"
#include "features/stock/widgets/stock_alerts_tab.h"
#include "features/stock/widgets/stock_categories_tab.h"
#include "features/stock/widgets/stock_locations_tab.h"
#include "features/stock/widgets/stock_suppliers_tab.h"
#include "features/stock/widgets/stock_units_tab.h"

#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace oravela {

StockSettingsDialog::StockSettingsDialog(QWidget* context, StockSettingsTab initial)
    : AppDialog(dialogParentFor(context))
{
    setObjectName(QStringLiteral("stockSettingsDialog"));
    const QWidget* window = dialogParentFor(context);
    // Nine tenths of the parent window's height, so 720 for a window 800 high, or 640 when there
    // is no parent.
    const int height = window ? int(window->height() * 0.9) : 640;
    resize(int(DialogMetrics::dialogWidth(context, 1000)), height);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 16, 24, 16);
    column->setSpacing(12);
    auto* title = new AppDialogTitle(QStringLiteral("Configurações do estoque"), this);
    title->setNamedIcon(QStringLiteral("settings"), currentAccent().primary);
    title->setCloseAction([this] { reject(); });
    column->addWidget(title);
    m_bar = new AppTabBar({ { QStringLiteral("Estoques e localizações") }, { QStringLiteral("Categorias") },
                              { QStringLiteral("Unidades de medida") }, { QStringLiteral("Avisos") },
                              { QStringLiteral("Fornecedores") } },
        this);
    m_bar->setObjectName(QStringLiteral("stockSettingsTabs"));
    column->addWidget(m_bar);

    m_body = new QStackedWidget(this);
    // The order of insertion matters: redraw() selects the spinner as index 0 and the error page
    // as index 1.
    m_body->addWidget(new BusySpinner(28, appColors().sage500));
    m_error = new ErrorState(QStringLiteral("Não foi possível carregar. Tente novamente."));
    connect(m_error, &ErrorState::retryRequested, this, &StockSettingsDialog::load);
    m_body->addWidget(m_error);
    m_pages = new QStackedWidget;
    m_tabs = { new StockLocationsTab, new StockCategoriesTab, new StockUnitsTab, new StockSuppliersTab };
    m_alerts = new StockAlertsTab;
    // Page order must follow the bar's labels, as one index drives both. m_tabs leaves out the
    // alerts tab, so suppliers are m_tabs[3] but page 4.
    const QList<QWidget*> pages { m_tabs[0], m_tabs[1], m_tabs[2], m_alerts, m_tabs[3] };
    for (QWidget* page : pages) {
        if (page == m_alerts) {
            m_pages->addWidget(page);
            continue;
        }
        auto* scroll = new QScrollArea;
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidget(page);
        m_pages->addWidget(scroll);
    }
    // Reloading everything after one tab's change gives the other list tabs the new data as well.
    for (StockSettingsListTab* tab : std::as_const(m_tabs))
        connect(tab, &StockSettingsListTab::changed, this, &StockSettingsDialog::load);
    m_body->addWidget(m_pages);
    column->addWidget(m_body, 1);
    connect(m_bar, &AppTabBar::currentChanged, this, [this](int index) { m_pages->setCurrentIndex(index); });
    // Both calls need the bar, the pages and the body built above, so they come last.
    showTab(initial);
    load();
}

// Gives null for the alerts tab, which is not a list tab, so callers must check the result.
StockSettingsListTab* StockSettingsDialog::tab(StockSettingsTab which) const
{
    switch (which) {
    case StockSettingsTab::locations:
        return m_tabs[0];
    case StockSettingsTab::categories:
        return m_tabs[1];
    case StockSettingsTab::units:
        return m_tabs[2];
    case StockSettingsTab::suppliers:
        return m_tabs[3];
    case StockSettingsTab::alerts:
        break;
    }
    return nullptr;
}

// The cast relies on the enumerators having the same order as the labels and pages. The pages are
// set directly as well, since the bar need not signal a change when its index stays the same.
void StockSettingsDialog::showTab(StockSettingsTab tab)
{
    m_bar->setCurrentIndex(int(tab));
    m_pages->setCurrentIndex(int(tab));
}

void StockSettingsDialog::load()
{
    // The callback runs on success and on failure; its redraw() shows the outcome, while the one
    // after this call shows the state as loading begins.
    loadInto(this, m_state, fetchStockSettings(), [this](std::exception_ptr error) {
        if (error)
            AppNotice::info(this, errorNotice(QStringLiteral("Erro ao carregar configurações"), error));
        redraw();
    });
    redraw();
}

void StockSettingsDialog::redraw()
{
    // A held value takes precedence over the status: if m_state keeps its value through a failed
    // reload, the tabs stay visible and the notice alone tells of the error.
    if (m_state.hasValue()) {
        for (StockSettingsListTab* tab : std::as_const(m_tabs))
            tab->setData(*m_state.value());
        m_body->setCurrentWidget(m_pages);
        return;
    }
    // Until a load succeeded the tabs stay hidden: a write made then could duplicate what is stored.
    m_body->setCurrentIndex(m_state.status() == LoadStatus::failed ? 1 : 0);
}

QCoro::Task<> showStockSettingsDialog(QWidget* context, StockSettingsTab initial)
{
    co_await runAppDialog(new StockSettingsDialog(context, initial), QStringLiteral("stock_settings"));
}

} // namespace oravela

#include "moc_stock_settings_dialog.cpp"
