/*
 * Builds the fiscal page and keeps it in step with one state object. A filter change alters
 * m_state and calls load(), which builds a query from that state, hands the task to m_loads and
 * ends in loaded(), where good data is applied to the state. redraw() then pushes the state into
 * the header, the tabs and the scaffold's status. The two action objects work on the same state
 * through the shared context and come back through its reload and redraw callbacks.
 */
#include "features/fiscal/screens/fiscal_screen.h"

#include "core/api/request_owner.h"
#include "core/async/load_into.h"
#include "core/async/while_alive.h"
#include "core/state/provider_scope.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/buttons/app_create_button.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/count_badge.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/navigation/app_tab_bar.h"
#include "core/widgets/page/page_header.h"
#include "core/widgets/page/page_scaffold.h"
#include "core/widgets/page/wide_content_cap.h"
#include "features/fiscal/emit_nfse_dialog.h"
#include "features/fiscal/screens/fiscal_emissor_actions.h"
#include "features/fiscal/screens/fiscal_invoice_actions.h"
#include "features/fiscal/services/fiscal_page_loader.h"
#include "features/fiscal/widgets/fiscal_config_tab.h"
#include "features/fiscal/widgets/nfse_invoices_tab.h"

#include <QMenu>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace oravela {

namespace {

void fiscalShowPage(QStackedWidget* pages, int index)
{
    // Only the page shown counts for the height, so a short list is not as tall as the configuration.
    for (int page = 0; page < pages->count(); ++page)
        pages->widget(page)->setSizePolicy(
            QSizePolicy::Preferred, page == index ? QSizePolicy::Preferred : QSizePolicy::Ignored);
    pages->setCurrentIndex(index);
    // The size policies above changed the height the stack asks for, so the layouts around it must
    // measure it again.
    pages->updateGeometry();
}

} // namespace

FiscalScreen::FiscalScreen(QWidget* parent)
    : QWidget(parent)
    , m_scaffold(new PageScaffold(this))
{
    setObjectName(QStringLiteral("fiscalScreen"));
    // Asked before the page is made, so the invoices travel and are decoded meanwhile; they are read once the
    // page is whole (the event loop does not turn in between).
    QCoro::Task<FiscalPageData> first = loadRequest();
    // The context carries the address of m_state, not a copy, so both action objects see each
    // filter, selection and load as it stands.
    const FiscalScreenContext context { this, &m_state, [this] { load(); }, [this] { redraw(); } };
    m_invoiceActions = new FiscalInvoiceActions(context, this);
    m_emissorActions = new FiscalEmissorActions(context, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scaffold);
    // The page opens loading: its content is first wrapped in its scroll area for the answer, not for the data
    // status the scaffold starts in and leaves at once.
    m_scaffold->setStatus(PageStatus::loading);
    m_scaffold->setHeader(buildHeader());
    // The order matters: tab 0 matches the invoices page and tab 1 the configuration page in
    // m_pages, as the index is passed on unchanged.
    m_tabs = new AppTabBar({ AppTab { QStringLiteral("Notas"), AppIconKind::receipt },
        AppTab { QStringLiteral("Configuração"), AppIconKind::settings } });
    m_tabs->setObjectName(QStringLiteral("fiscalTabs"));
    m_scaffold->setToolbar(m_tabs);
    m_pages = new QStackedWidget;
    m_invoicesTab = new NfseInvoicesTab(m_pages);
    m_pages->addWidget(m_invoicesTab);
    connectInvoicesTab();
    // The configuration is a long form the first frame does not show: it is made when its tab is first opened.
    m_pages->addWidget(new QWidget(m_pages));
    // The configuration tab is made before its page is shown, on the first visit only; from then
    // on redraw() keeps its inputs current.
    connect(m_tabs, &AppTabBar::currentChanged, this, [this](int index) {
        if (index == 1 && !m_configTab)
            showConfigInputs();
        fiscalShowPage(m_pages, index);
    });
    fiscalShowPage(m_pages, 0);
    m_scaffold->setScrollable(true);
    m_scaffold->setContent(new WideContentCap(m_pages));
    // This task finishes at once: it starts the load without waiting for the data.
    m_scaffold->setOnRefresh([this]() -> QCoro::Task<> {
        load();
        co_return;
    });
    connect(m_scaffold, &PageScaffold::retryRequested, this, &FiscalScreen::load);
    // Runs after both the tabs and the actions exist, because redraw() uses the header widgets,
    // the invoices tab and m_invoiceActions without checking them for null.
    redraw();
    showLoad(std::move(first));
}

FiscalScreen::~FiscalScreen() = default;

// The actions are made once: a redraw changes their count and states, where making them anew laid the header
// out again after the invoices came in.
PageHeader* FiscalScreen::buildHeader()
{
    auto* header = new PageHeader(QStringLiteral("Fiscal"));
    header->setSubtitle(QStringLiteral("Emissão e gestão de NFS-e"));
    m_countBadge = new CountBadge(0, QStringLiteral("nota"), QStringLiteral("notas"), BadgeTone::sage);
    m_countBadge->setObjectName(QStringLiteral("fiscalCount"));
    m_emitButton = new AppCreateButton(QStringLiteral("Emitir NFS-e"), AppIconKind::receipt);
    m_emitButton->setObjectName(QStringLiteral("fiscalEmit"));
    connect(m_emitButton, &AppCreateButton::clicked, this, &FiscalScreen::openEmit);
    auto* refresh = new AppIconButton(AppIconKind::refresh, QStringLiteral("Atualizar"));
    refresh->setObjectName(QStringLiteral("fiscalRefresh"));
    connect(refresh, &AppIconButton::clicked, this, &FiscalScreen::load);
    auto* more = new AppIconButton(AppIconKind::remove, QStringLiteral("Mais ações"));
    more->setIconName(QStringLiteral("more_vert"));
    more->setObjectName(QStringLiteral("fiscalMore"));
    auto* menu = new QMenu(more);
    m_syncAction
        = menu->addAction(QStringLiteral("Sincronizar pendentes"), this, [this] { m_invoiceActions->syncPending(); });
    // The entry is tagged with a fixed string besides its visible text.
    m_syncAction->setData(QStringLiteral("sync_pending"));
    // Opened by hand at the button's lower left corner, mapped to screen coordinates as popup()
    // expects.
    connect(more, &AppIconButton::clicked, menu,
        [more, menu] { menu->popup(more->mapToGlobal(more->rect().bottomLeft())); });
    header->setActions({ m_countBadge, m_emitButton, refresh, more });
    return header;
}

void FiscalScreen::connectInvoicesTab()
{
    NfseInvoicesTab* tab = m_invoicesTab;
    // applySearch() decides by its result whether a request is needed; clearing the search, below,
    // loads in any case.
    connect(tab, &NfseInvoicesTab::searchRequested, this, [this](const QString& text) {
        if (m_state.applySearch(text))
            load();
    });
    connect(tab, &NfseInvoicesTab::searchCleared, this, [this] {
        // The field is emptied separately, since the invoices view passed in redraw() carries no
        // search text.
        m_invoicesTab->clearSearchField();
        m_state.applySearch(QString());
        load();
    });
    connect(tab, &NfseInvoicesTab::statusChosen, this, [this](std::optional<NfseStatus> status) {
        m_state.setStatusFilter(status);
        load();
    });
    connect(tab, &NfseInvoicesTab::periodChosen, this, [this](NfsePeriod period) {
        m_state.setPeriod(period);
        load();
    });
    connect(tab, &NfseInvoicesTab::clearFiltersRequested, this, [this] {
        m_invoicesTab->clearSearchField();
        m_state.clearFilters();
        load();
    });
    connect(tab, &NfseInvoicesTab::actionChosen, m_invoiceActions, &FiscalInvoiceActions::run);
    connect(tab, &NfseInvoicesTab::draftSelectionChanged, this, [this](const NfseInvoice& invoice, bool selected) {
        m_state.setDraftSelected(invoice.id, selected);
        // Picking drafts is local to the page, so a redraw is enough and no request is sent.
        redraw();
    });
    connect(tab, &NfseInvoicesTab::approveSelectedRequested, this,
        [this] { m_invoiceActions->approveDrafts(m_state.selectedDrafts()); });
}

void FiscalScreen::load() { showLoad(loadRequest()); }

QCoro::Task<FiscalPageData> FiscalScreen::loadRequest()
{
    // The guard lasts until loadFiscalPage() has returned its task, not until that task is done:
    // this function is no coroutine and hands the task straight on.
    const RequestOwnerGuard owner(this);
    // Today is read anew for each load, so a page left open past midnight counts its period from
    // the new day.
    return loadFiscalPage(m_state.query(readProvider(clinicClockProvider).today()));
}

void FiscalScreen::showLoad(QCoro::Task<FiscalPageData> loading)
{
    loadInto(this, m_loads, std::move(loading), [this](std::exception_ptr error) { loaded(error); });
    // Shows the load as under way before its answer arrives.
    redraw();
}

void FiscalScreen::loaded(std::exception_ptr error)
{
    if (error) {
        // m_state is left alone on failure, so the invoices and settings of the last good load are
        // still held for the next redraw.
        m_error = fiscalLoadErrorText(error);
    } else {
        m_error.clear();
        m_state.apply(*m_loads.value());
    }
    redraw();
}

void FiscalScreen::redraw()
{
    const FiscalPageData& data = m_state.data();
    showHeaderActions();
    m_invoicesTab->showView(NfseInvoicesView { data.invoices, m_state.statusFilter(), m_state.period(),
        m_state.hasActiveFilters(), m_state.selectedDrafts() });
    // Skipped until the tab exists: otherwise the first redraw would already build the long form.
    if (m_configTab)
        showConfigInputs();
    // The loading view is meant for a page with nothing to show. With 3 invoices held, a reload
    // leaves nothingHeld false and the status at data, so the list stays visible; a failed load
    // shows the error view even then. An earlier load that came back empty also counts as a value,
    // so reloading it stays at data too.
    const bool nothingHeld = data.invoices.isEmpty() && data.emissores.isEmpty();
    if (m_loads.status() == LoadStatus::failed) {
        m_scaffold->setErrorMessage(m_error);
        m_scaffold->setStatus(PageStatus::error);
    } else if ((m_loads.isLoading() || m_loads.status() == LoadStatus::idle) && nothingHeld && !m_loads.hasValue()) {
        m_scaffold->setStatus(PageStatus::loading);
    } else {
        m_scaffold->setStatus(PageStatus::data);
    }
}

void FiscalScreen::showConfigInputs()
{
    // A new form is made only when the identity changes. With the same identity the existing form
    // stays and just receives new inputs, so an ordinary redraw does not replace it.
    if (!m_configTab || m_configIdentity != m_state.configIdentity())
        rebuildConfigTab();
    const FiscalPageData& data = m_state.data();
    FiscalConfigInputs inputs;
    inputs.status = data.status;
    inputs.settings = data.settings;
    inputs.emissores = data.emissores;
    inputs.selectedEmissorId = m_state.selectedEmissorId();
    inputs.editable = m_state.configEditable();
    // The settings error is passed on only if the loaded data belongs to the selected emitter.
    // Right after another one is chosen the ids differ, and the reason stays empty until its own
    // data arrives.
    inputs.lockReason = data.emissorId == m_state.selectedEmissorId() ? data.settingsError : QString();
    m_configTab->setInputs(std::move(inputs));
}

void FiscalScreen::showHeaderActions()
{
    const int count = int(m_state.data().invoices.size());
    m_countBadge->setLabel(CountBadge::countLabel(count, QStringLiteral("nota"), QStringLiteral("notas")));
    // Readiness depends on the present instant as well as the data, so it is worked out again on
    // each redraw; between redraws the button keeps its last state.
    m_emitButton->setEnabled(m_state.data().status.readyToEmit(readProvider(clinicClockProvider).currentInstant()));
    m_syncAction->setEnabled(!m_invoiceActions->isSyncingPending());
}

void FiscalScreen::rebuildConfigTab()
{
    // Another emitter (or another profile) gets a form of its own, filled from its own values.
    m_configIdentity = m_state.configIdentity();
    FiscalConfigCallbacks callbacks;
    callbacks.saveProfile
        = [this](FiscalProfile profile) { return discardValue(m_emissorActions->saveProfile(std::move(profile))); };
    callbacks.createEmpresa = [this] { return m_emissorActions->createEmpresa(); };
    callbacks.certificateSent = [this] { load(); };
    callbacks.selectEmissor = [this](const QString& id) { m_emissorActions->selectEmissor(id); };
    callbacks.createEmissor = [this] { return m_emissorActions->createEmissor(); };
    callbacks.setDefaultEmissor = [this](const QString& id) { m_emissorActions->setDefaultEmissor(id); };
    callbacks.removeEmissor = [this](const QString& id) { m_emissorActions->deleteEmissor(id); };
    callbacks.retry = [this] { load(); };
    auto* tab = new FiscalConfigTab(std::move(callbacks), m_pages);
    // The new tab takes the old one's place, or that of the empty page held until the tab is first opened.
    QWidget* previous = m_pages->widget(1);
    // Inserting at 1 pushes the previous page to 2, from where it is removed, so the configuration
    // keeps the index its tab uses.
    m_pages->insertWidget(1, tab);
    m_pages->removeWidget(previous);
    // Removal from the stack does not delete the widget. The deletion waits for the event loop
    // because this rebuild can be running inside a callback of the old tab, such as choosing
    // another emitter.
    previous->deleteLater();
    m_configTab = tab;
    // The new page has not had its size policy set yet, so the current tab is applied again; this
    // also restores the page shown after the swap.
    fiscalShowPage(m_pages, m_tabs ? m_tabs->currentIndex() : 0);
}

void FiscalScreen::openEmit()
{
    // The dialog opens with the selected emitter, and the page loads again only if it was
    // accepted.
    whileAlive(this, EmitNfseDialog::show(this, std::nullopt, m_state.selectedEmissorId()), [this](bool accepted) {
        if (accepted)
            load();
    });
}

} // namespace oravela

#include "moc_fiscal_screen.cpp"
