#include "features/financial/screens/financial_screen.h"

#include "core/api/financial/financial_api.h"
#include "core/api/request_owner.h"
#include "core/async/load_into.h"
#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/auth/unit_scope.h"
#include "core/auth/unit_scope_listener.h"
#include "core/diagnostics/error_message.h"
#include "core/json/json_read.h"
#include "core/navigation/permissions.h"
#include "core/routing/app_router.h"
#include "core/routing/patient_paths.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/utils/after_next_frame.h"
#include "core/utils/money_text.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_create_button.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/refresh_when_shown.h"
#include "core/widgets/foundation/tab_chain.h"
#include "core/widgets/navigation/period_filter.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/page_header.h"
#include "core/widgets/page/page_scaffold.h"
#include "core/widgets/page/page_status.h"
#include "core/widgets/scope/unit_write_prompt.h"
#include "domain/financial/financial_entry.h"
#include "features/financial/expense_dialogs.h"
#include "features/financial/financial_notices.h"
#include "features/financial/financial_schedule_table.h"
#include "features/financial/screens/financial_dashboard_tab.h"
#include "features/financial/screens/financial_entry_actions.h"
#include "features/financial/widgets/entry_receipt_dialog.h"
#include "features/financial/widgets/expense_control_section.h"
#include "features/financial/widgets/expense_report_section.h"
#include "features/financial/widgets/financial_categories_manager.h"
#include "features/financial/widgets/financial_notices_bell.h"
#include "features/financial/widgets/financial_pending_section.h"
#include "features/financial/widgets/financial_result_panel.h"
#include "features/financial/widgets/financial_schedule_section.h"
#include "features/financial/widgets/financial_settings_tab.h"
#include "features/financial/widgets/financial_statement_tab.h"
#include "features/financial/widgets/financial_tab_panel.h"
#include "features/financial/widgets/reconciliation_tab.h"
#include "features/financial/widgets/schedule_export.h"
#include "features/payments/card_receivables_section.h"
#include "features/revenue/sales_report_section.h"
#include "features/revenue/treatment_plans_overview_section.h"

#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <iterator>

namespace oravela {

namespace {

// The page's line under its title, naming the unit it shows.
QString financialSubtitle() { return unitScopePageSubtitle(QStringLiteral("Receitas, despesas e fluxo de caixa")); }

QString financialScreenTabOfType(const QString& type)
{
    return type == u"expense" ? QStringLiteral("despesas") : QStringLiteral("receitas");
}

QScrollArea* financialScreenScrollArea(QWidget* parent = nullptr)
{
    auto* scroll = new QScrollArea(parent);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    return scroll;
}

QWidget* financialScreenScrolling(QWidget* body)
{
    QScrollArea* scroll = financialScreenScrollArea();
    scroll->setWidget(body);
    return scroll;
}

QDate financialScreenToday() { return readProvider(clinicClockProvider).today(); }

// How long after the first frame the receivables schedule waits for a moment the batch leaves idle.
constexpr std::chrono::milliseconds incomeScheduleLatestWait { 50 };

bool financialScreenTabStop(const QWidget* widget)
{
    return (widget->focusPolicy() & Qt::TabFocus) && !widget->focusProxy();
}

// A schedule's place in its tab, filled when the schedule is made.
QWidget* scheduleHolder(QWidget* parent)
{
    auto* holder = new QWidget(parent);
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    return holder;
}

// `holder`'s stops right after `before` in the window's Tab order.
void placeInTabOrderAfter(QWidget* before, QWidget* holder)
{
    QList<QWidget*> chain { before };
    for (QWidget* next = holder->nextInFocusChain(); next != holder; next = next->nextInFocusChain()) {
        if (holder->isAncestorOf(next) && financialScreenTabStop(next))
            chain.append(next);
    }
    chainTabOrder(chain);
}

// The last stop of `widget` and its descendants, in the order of the tree.
QWidget* lastTabStopOf(QWidget* widget)
{
    const QObjectList& children = widget->children();
    for (auto child = children.crbegin(); child != children.crend(); ++child) {
        if (!(*child)->isWidgetType())
            continue;
        if (QWidget* stop = lastTabStopOf(static_cast<QWidget*>(*child)))
            return stop;
    }
    return financialScreenTabStop(widget) ? widget : nullptr;
}

// The last stop before `holder` in the order of the page's tree, which is where it stands on the page (the focus
// chain puts whatever was made later at its end, the page's content made after the shell's widgets too).
QWidget* tabStopBefore(QWidget* holder)
{
    for (QWidget* at = holder; at->parentWidget() && !qobject_cast<const FinancialScreen*>(at);
         at = at->parentWidget()) {
        QWidget* parent = at->parentWidget();
        const QObjectList& siblings = parent->children();
        const auto self = std::find(siblings.cbegin(), siblings.cend(), at);
        for (auto sibling = std::make_reverse_iterator(self); sibling != siblings.crend(); ++sibling) {
            // A hidden sibling is another tab's page, not content standing before the holder.
            if (!(*sibling)->isWidgetType() || static_cast<QWidget*>(*sibling)->isHidden())
                continue;
            if (QWidget* stop = lastTabStopOf(static_cast<QWidget*>(*sibling)))
                return stop;
        }
        if (financialScreenTabStop(parent))
            return parent;
    }
    return nullptr;
}

// Made after the page, the content would come last in the window's Tab order: it goes where its tab stands,
// after the last stop before the holder.
void placeInTabOrder(QWidget* holder)
{
    if (QWidget* before = tabStopBefore(holder))
        placeInTabOrderAfter(before, holder);
}

// A tab whose content is made the first time someone chooses it, so the page opens with only what it shows.
void addTabMadeWhenChosen(
    FinancialTabPanel* tabs, const QString& key, const QString& label, std::function<QWidget*(QWidget*)> make)
{
    auto* holder = new QWidget(tabs->bodyParent());
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    tabs->addTab(key, label, holder);
    QObject::connect(tabs, &FinancialTabPanel::currentChanged, holder,
        [holder, layout, key, make = std::move(make)](const QString& shown) {
            if (!(shown == key && layout->isEmpty()))
                return;
            QWidget* content = make(holder);
            layout->addWidget(content);
            // In sight at once, as a tab made with the page would be, not at the next turn of the loop.
            content->show();
            placeInTabOrder(holder);
        });
}

// A plans list is asked for only when someone opens its tab.
void addPlansTab(FinancialTabPanel* receitas, const QString& key, const QString& label, const QString& mode,
    std::function<void()> openSchedule)
{
    addTabMadeWhenChosen(receitas, key, label, [mode, openSchedule = std::move(openSchedule)](QWidget* holder) {
        return new TreatmentPlansOverviewSection(mode, openSchedule, holder);
    });
}

// The machines' receivables are asked for only when someone opens their tab.
void addCardReceivablesTab(FinancialTabPanel* receitas)
{
    addTabMadeWhenChosen(receitas, QStringLiteral("maquininhas"), QStringLiteral("A receber das maquininhas"),
        [](QWidget* holder) { return new CardReceivablesSection(holder); });
}

// Insurance billing loads its own lists, only once someone opens its tab.
void addInsuranceTab(FinancialTabPanel* tabs, const FinancialInsuranceHooks& insurance)
{
    if (!insurance.createTab || !insurance.mayShow || !insurance.mayShow(readProvider(authProvider).user()))
        return;
    addTabMadeWhenChosen(tabs, QStringLiteral("convenios"), QStringLiteral("Convênios"), insurance.createTab);
}

// "Exportar" over a schedule's tabs, offered while the schedule itself is shown.
void addScheduleExport(FinancialTabPanel* tabs, const QString& name, std::function<void()> exportSchedule)
{
    auto* button
        = new AppCreateButton(QStringLiteral("Exportar"), AppIconKind::assessment, AppCreateButtonStyle::report);
    button->setObjectName(name + QStringLiteral("Export"));
    tabs->setTrailing(button);
    QObject::connect(tabs, &FinancialTabPanel::currentChanged, button,
        [button](const QString& key) { button->setVisible(key == u"cronograma"); });
    QObject::connect(button, &QAbstractButton::clicked, tabs, std::move(exportSchedule));
}

} // namespace

FinancialScreen::FinancialScreen(
    FinancialPageRoute route, FinancialPaymentHooks hooks, QWidget* parent, FinancialInsuranceHooks insurance)
    : QWidget(parent)
    , m_period { QStringLiteral("current_month"), {}, {} }
{
    setObjectName(QStringLiteral("financialScreen"));
    m_actions = new FinancialEntryActions(
        this, std::move(hooks), [this] { return data(); }, [this] { load(); });
    connect(m_actions, &FinancialEntryActions::linkedToPlan, this, [this] {
        if (m_pending)
            m_pending->load();
    });
    // Asked for before the page is made: the service starts on the longest answer while the widgets are built.
    const FinancialRouteFilters filters = financialRouteFilters(route);
    m_openEntryId = route.entry;
    m_statusFilter = filters.status;
    m_typeFilter = filters.type;
    m_entriesPeriod = filters.month;
    load();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scaffold = new PageScaffold(this);
    layout->addWidget(m_scaffold);
    m_scaffold->setHeader(buildHeader());
    // The shimmer from the start: the content stays hidden until the first batch, so the sections the page
    // sets up meanwhile keep what they are given for when they show, rather than draw each empty step.
    m_scaffold->setStatus(PageStatus::loading);
    m_buildContent = [this, route = std::move(route), filters, insurance = std::move(insurance)] {
        buildTabs();
        addInsuranceTab(m_tabs, insurance);
        m_scaffold->setContent(m_tabs);
        m_scaffold->setScrollable(false);
        connect(m_scaffold, &PageScaffold::retryRequested, this, &FinancialScreen::load);
        new UnitScopeListener(this, [this] { load(); });
        applyRoute(route, filters);
        redraw();
        m_dashboard->showIfChosen();
        // Once the page is whole: the payables schedule is made when its tab first shows.
        refreshWhenShown(m_expenseHolder, [this] {
            expenseSection();
            redraw();
        });
    };
    // The content behind the shimmer is made at the loop's next turn, after the answers already in: a long
    // answer's reading starts before the tabs are made rather than after. Whoever needs it sooner has it at once.
    QMetaObject::invokeMethod(this, &FinancialScreen::ensureContent, Qt::QueuedConnection);
}

void FinancialScreen::ensureContent()
{
    if (!m_buildContent)
        return;
    const std::function<void()> build = std::exchange(m_buildContent, {});
    build();
    // Made after whatever the window made since the page: in the Tab order it follows the header all the same.
    if (QWidget* before = lastTabStopOf(m_scaffold->header()))
        placeInTabOrderAfter(before, m_tabs);
}

bool FinancialScreen::event(QEvent* event)
{
    // While the batch is on its way, once the first frame is out: at the latest a while after it, or sooner
    // when the entries come and the UI thread waits for their reading.
    if (event->type() == QEvent::Paint && m_tabs && !m_incomeSchedule && !m_incomeAfterFrame) {
        m_incomeAfterFrame = true;
        // Entries that came before this frame are being read: that wait is the moment, right after the frame.
        const std::chrono::milliseconds wait
            = m_entriesBeingRead ? std::chrono::milliseconds(0) : incomeScheduleLatestWait;
        QTimer::singleShot(wait, this, [this] { incomeSection(); });
    }
    return QWidget::event(event);
}

FinancialScreen::~FinancialScreen() = default;

FinancialTabPanel* FinancialScreen::tabs()
{
    ensureContent();
    return m_tabs;
}

FinancialResultPanel* FinancialScreen::dashboard()
{
    ensureContent();
    return m_dashboard ? m_dashboard->panel() : nullptr;
}

FinancialScheduleTable* FinancialScreen::schedule() const
{
    return m_expenseSchedule ? m_expenseSchedule->table() : nullptr;
}

QWidget* FinancialScreen::buildHeader()
{
    auto* header = new PageHeader(QStringLiteral("Financeiro"));
    header->setSubtitle(financialSubtitle());
    auto* create = new AppCreateButton(QStringLiteral("Novo"), AppIconKind::add);
    create->setObjectName(QStringLiteral("financialNew"));
    connect(create, &AppCreateButton::clicked, m_actions, &FinancialEntryActions::startNew);
    auto* assistant
        = new AppCreateButton(QStringLiteral("IA financeira"), AppIconKind::autoAwesome, AppCreateButtonStyle::tonal);
    assistant->setObjectName(QStringLiteral("financialAssistant"));
    connect(
        assistant, &AppCreateButton::clicked, this, [this] { whileAlive(this, showFinancialAiDialog(this), [] {}); });
    m_bell = new FinancialNoticesBell;
    connect(m_bell, &QAbstractButton::clicked, this, &FinancialScreen::openNotices);
    auto* refresh = new AppIconButton(AppIconKind::refresh, QStringLiteral("Atualizar"));
    refresh->setObjectName(QStringLiteral("financialRefresh"));
    connect(refresh, &QAbstractButton::clicked, this, &FinancialScreen::load);
    header->setActions({ create, assistant, m_bell, refresh });
    return header;
}

void FinancialScreen::buildTabs()
{
    // Each part built where it is shown: a tree moved to another parent is styled all over again.
    m_tabs = new FinancialTabPanel(m_scaffold->contentParent());
    m_tabs->setObjectName(QStringLiteral("financialTabs"));
    m_periodFilter = new PeriodFilter(m_period, m_tabs);
    m_tabs->setBetween(m_periodFilter);
    connect(m_periodFilter, &PeriodFilter::selectionChanged, this, [this](const PeriodSelection& period) {
        m_period = period;
        load();
    });

    QScrollArea* dashboardScroll = financialScreenScrollArea(m_tabs->bodyParent());
    m_dashboard = new FinancialDashboardTab(*m_tabs, *dashboardScroll);
    auto* receitas = new FinancialTabPanel(m_tabs->bodyParent());
    receitas->setObjectName(QStringLiteral("receitasTabs"));
    // The receivables schedule is made once the first frame is out (or when first needed): the first frame
    // shows only the shimmer, and the batch takes longer to come than the schedule takes to make.
    m_incomeHolder = scheduleHolder(receitas->bodyParent());
    receitas->addTab(QStringLiteral("cronograma"), QStringLiteral("Cronograma"), m_incomeHolder);
    addTabMadeWhenChosen(receitas, QStringLiteral("pendencias"), QStringLiteral("Pendências"), [this](QWidget* holder) {
        m_pending = new FinancialPendingSection(holder);
        redraw();
        return m_pending;
    });
    const auto openSchedule = [this] { openIncomeSchedule(); };
    addPlansTab(receitas, QStringLiteral("recorrencia"), QStringLiteral("Recorrência"), QStringLiteral("approved"),
        openSchedule);
    addPlansTab(
        receitas, QStringLiteral("orcamentos"), QStringLiteral("Orçamentos"), QStringLiteral("budget"), openSchedule);
    addTabMadeWhenChosen(receitas, QStringLiteral("relatorio"), QStringLiteral("Relatório"), [this](QWidget*) {
        m_sales = new SalesReportSection;
        connect(m_sales, &SalesReportSection::viewChanged, this, [this](const QString& view) {
            m_salesView = view;
            load();
        });
        redraw();
        return financialScreenScrolling(m_sales);
    });
    addCardReceivablesTab(receitas);
    m_tabs->addTab(QStringLiteral("receitas"), QStringLiteral("Receitas"), receitas);

    auto* despesas = new FinancialTabPanel(m_tabs->bodyParent());
    despesas->setObjectName(QStringLiteral("despesasTabs"));
    // The payables schedule is made when it first shows (or is first asked for): most visits never see it.
    m_expenseHolder = scheduleHolder(despesas->bodyParent());
    despesas->addTab(QStringLiteral("cronograma"), QStringLiteral("Cronograma"), m_expenseHolder);
    addTabMadeWhenChosen(
        despesas, QStringLiteral("recorrencias"), QStringLiteral("Recorrências e parcelas"), [this](QWidget*) {
            // It loads its own lists when it shows.
            m_expenseControl = new ExpenseControlSection;
            connect(m_expenseControl, &ExpenseControlSection::reloadRequested, this, &FinancialScreen::load);
            return financialScreenScrolling(m_expenseControl);
        });
    addTabMadeWhenChosen(
        despesas, QStringLiteral("relatorio"), QStringLiteral("Relatório"), [this, despesas](QWidget*) {
            m_expenseReport = new ExpenseReportSection;
            connect(m_expenseReport, &ExpenseReportSection::scheduleRequested, despesas,
                [despesas] { despesas->setCurrentKey(QStringLiteral("cronograma")); });
            if (m_state.hasValue())
                m_expenseReport->setStatement(data().dre);
            return financialScreenScrolling(m_expenseReport);
        });
    m_tabs->addTab(QStringLiteral("despesas"), QStringLiteral("Despesas"), despesas);

    // Only the schedule itself is exported.
    const auto exporting = [this](FinancialScheduleSection* (FinancialScreen::*section)()) {
        return [this, section] {
            exportFinancialSchedule(this, this, (this->*section)(), m_query.entries, financialScreenToday());
        };
    };
    addScheduleExport(receitas, QStringLiteral("incomeSchedule"), exporting(&FinancialScreen::incomeSection));
    addScheduleExport(despesas, QStringLiteral("expenseSchedule"), exporting(&FinancialScreen::expenseSection));

    addTabMadeWhenChosen(m_tabs, QStringLiteral("dre"), QStringLiteral("DRE"), [this](QWidget*) {
        m_statement = new FinancialStatementTab;
        redraw();
        return financialScreenScrolling(m_statement);
    });
    addTabMadeWhenChosen(m_tabs, QStringLiteral("conciliacao"), QStringLiteral("Conciliação"), [this](QWidget*) {
        m_reconciliation = new ReconciliationTab;
        connect(m_reconciliation, &ReconciliationTab::reloadRequested, this, &FinancialScreen::load);
        connect(m_reconciliation, &ReconciliationTab::entryChosen, m_actions, &FinancialEntryActions::edit);
        redraw();
        return financialScreenScrolling(m_reconciliation);
    });

    addTabMadeWhenChosen(
        m_tabs, QStringLiteral("configuracoes"), QStringLiteral("Configurações"), [this](QWidget* holder) {
            m_settings = new FinancialSettingsTab(holder);
            connect(m_settings, &FinancialSettingsTab::reloadRequested, this, &FinancialScreen::load);
            connect(m_settings->tabs(), &FinancialTabPanel::currentChanged, this, [this] { redraw(); });
            if (m_state.hasValue())
                m_settings->setData(data(), canDelete());
            return m_settings;
        });
    connect(m_tabs, &FinancialTabPanel::currentChanged, this, [this] { redraw(); });
    connect(receitas, &FinancialTabPanel::currentChanged, this, [this] { redraw(); });
    connect(despesas, &FinancialTabPanel::currentChanged, this, [this] { redraw(); });
}

void FinancialScreen::openIncomeSchedule()
{
    openEntriesTab(QStringLiteral("income"), std::nullopt);
    load();
}

FinancialScheduleSection* FinancialScreen::incomeSection()
{
    if (m_incomeSchedule)
        return m_incomeSchedule;
    m_incomeSchedule = new FinancialScheduleSection(true, m_incomeHolder);
    m_incomeHolder->layout()->addWidget(m_incomeSchedule);
    connectSchedule(m_incomeSchedule);
    if (m_incomeFilters)
        m_incomeSchedule->resetFilters(m_incomeFilters->first, m_incomeFilters->second);
    m_incomeFilters.reset();
    m_incomeSchedule->show();
    placeInTabOrder(m_incomeHolder);
    return m_incomeSchedule;
}

void FinancialScreen::resetIncomeFilters(const QString& pill, ScheduleRangeKind kind)
{
    if (m_incomeSchedule)
        m_incomeSchedule->resetFilters(pill, kind);
    else
        m_incomeFilters = std::pair(pill, kind);
}

FinancialScheduleSection* FinancialScreen::expenseSection()
{
    if (m_expenseSchedule)
        return m_expenseSchedule;
    m_expenseSchedule = new FinancialScheduleSection(false, m_expenseHolder);
    m_expenseHolder->layout()->addWidget(m_expenseSchedule);
    connectSchedule(m_expenseSchedule);
    connect(m_expenseSchedule, &FinancialScheduleSection::payTickedRequested, this, &FinancialScreen::payTicked);
    connect(m_expenseSchedule, &FinancialScheduleSection::payBillRequested, this, [this] { m_actions->payBill({}); });
    if (historyFloor())
        m_expenseSchedule->resetFilters(QStringLiteral("todos"), ScheduleRangeKind::month);
    m_expenseSchedule->show();
    placeInTabOrder(m_expenseHolder);
    return m_expenseSchedule;
}

void FinancialScreen::connectSchedule(FinancialScheduleSection* section)
{
    connect(section, &FinancialScheduleSection::deductibleChosen, this, [this](std::optional<bool> deductible) {
        m_taxDeductible = deductible;
        load();
    });
}

void FinancialScreen::applyRoute(const FinancialPageRoute& route, const FinancialRouteFilters& filters)
{
    if (historyFloor()) {
        resetIncomeFilters(QStringLiteral("todos"), ScheduleRangeKind::month);
        if (m_expenseSchedule)
            m_expenseSchedule->resetFilters(QStringLiteral("todos"), ScheduleRangeKind::month);
    }
    if (route.relatorio) {
        if (const std::optional<FinancialPlace> place = financialReportPlace(*route.relatorio))
            goToTab(place->tab, place->subTab);
    }
    if (!filters.type)
        return;
    // The month of the link stays in force for this first opening.
    const std::optional<PeriodSelection> month = m_entriesPeriod;
    openEntriesTab(*filters.type, filters.status);
    m_entriesPeriod = month;
}

bool FinancialScreen::canDelete() const
{
    return canTenantAction(readProvider(authProvider).user(), QStringLiteral("financial"), QStringLiteral("delete"));
}

std::optional<QDate> FinancialScreen::historyFloor() const
{
    return financialHistoryFloor(readProvider(authProvider).user(), readProvider(clinicClockProvider).now());
}

void FinancialScreen::load()
{
    m_selected.clear();
    FinancialPageQuery query;
    const auto [from, to] = financialPeriodDates(m_period, financialScreenToday());
    query.from = from;
    query.to = to;
    query.entries.status = m_statusFilter;
    query.entries.type = m_typeFilter;
    query.entries.isTaxDeductible = m_taxDeductible;
    query.salesView = m_salesView;
    if (m_entriesPeriod && m_entriesPeriod->start.isValid()) {
        query.entries.dueFrom = m_entriesPeriod->start.toString(Qt::ISODate);
        query.entries.dueTo = m_entriesPeriod->end.toString(Qt::ISODate);
    }
    m_query = query;
    const RequestOwnerGuard owner(this);
    // Made while the UI thread would wait anyway, once the first frame is out.
    const auto whileReading = [page = QPointer<FinancialScreen>(this)] {
        if (page && page->m_incomeAfterFrame)
            page->incomeSection();
        else if (page)
            page->m_entriesBeingRead = true;
    };
    loadInto(this, m_state, fetchFinancialPage(query, whileReading), [this](std::exception_ptr error) {
        m_entriesBeingRead = false;
        ensureContent();
        if (error)
            AppNotice::error(this, errorNotice(QStringLiteral("Erro ao carregar financeiro"), error));
        else {
            // Only a new batch replaces what the settings show (and any change not yet saved there).
            if (m_settings)
                m_settings->setData(data(), canDelete());
            if (m_expenseReport)
                m_expenseReport->setStatement(data().dre);
            if (m_expenseControl)
                m_expenseControl->invalidate();
        }
        redraw();
        maybeOpenEntry();
    });
    redraw();
}

FinancialPageData FinancialScreen::data() const { return m_state.value().value_or(FinancialPageData {}); }

void FinancialScreen::redraw()
{
    // The batch is asked for before the page is made, which draws itself once it is.
    if (!m_tabs)
        return;
    // The unit may have changed since the header was made: every change of scope loads the page again.
    // Setting it lays the header out again: only when it changed.
    if (auto* header = qobject_cast<PageHeader*>(m_scaffold->header());
        header && header->subtitle() != financialSubtitle())
        header->setSubtitle(financialSubtitle());
    const FinancialPageData page = data();
    // The whole part of each count, whatever number form it came in.
    const qint64 overdue = jsonWholePart(page.receivablesSummary.value(u"overdue_count")).value_or(0)
        + jsonWholePart(page.expenseSummary.value(u"overdue_count")).value_or(0);
    m_bell->setCount(overdue);
    const QString tab = m_tabs->currentKey();
    const FinancialTabPanel* sub = subTabsOf(tab);
    const QString subKey = sub ? sub->currentKey() : QString();
    m_periodFilter->setVisible(tab == u"dre" || subKey == u"relatorio");
    const QDate today = financialScreenToday();
    const std::optional<QDate> floor = historyFloor();
    // Content in sight shows the receivables schedule, made by now.
    const bool placeholder = !m_state.hasValue() && m_state.status() != LoadStatus::failed;
    if (!placeholder)
        incomeSection();
    // Only the tab in sight is drawn now; the others when they are chosen, from what the page holds then.
    for (FinancialScheduleSection* section : { m_incomeSchedule, m_expenseSchedule }) {
        if (!section)
            continue;
        const bool income = section == m_incomeSchedule;
        const auto draw = [this, section, income, today, floor] {
            section->setDeductible(m_taxDeductible);
            const FinancialPageData page = data();
            section->setData(page.entries, scheduleInputs(income), today, floor, page.entryReading);
        };
        // Coming out of the shimmer, the schedule in sight takes the batch before it shows rather than while
        // it shows: it is laid out once, with its rows (and nothing is held for its showing).
        if (!placeholder && !m_tabs->isVisible() && section->isVisibleTo(m_tabs)) {
            draw();
            refreshWhenShown(section, [] {});
        } else {
            refreshWhenShown(section, draw);
        }
    }
    if (m_pending)
        refreshWhenShown(m_pending, [this, today, floor] { m_pending->setInputs(scheduleInputs(true), today, floor); });
    if (m_statement)
        refreshWhenShown(m_statement, [this] { m_statement->setStatement(data().dre); });
    if (m_sales)
        refreshWhenShown(m_sales, [this] { m_sales->setReport(data().salesReport, m_salesView); });
    if (m_reconciliation)
        refreshWhenShown(m_reconciliation, [this, today] { m_reconciliation->setInputs(reconciliationInputs(today)); });
    // Last: the content it shows draws itself from the page as it is now, once.
    m_scaffold->setStatus(placeholder ? PageStatus::loading : PageStatus::data);
}

ReconciliationInputs FinancialScreen::reconciliationInputs(QDate today) const
{
    const FinancialPageData page = data();
    const auto [from, to] = financialPeriodDates(m_period, today);
    ReconciliationInputs reconciliation { page.dashboard, page.bankAccounts, page.entries };
    if (from)
        reconciliation.periodFirst = QDate::fromString(*from, Qt::ISODate);
    if (to)
        reconciliation.periodLast = QDate::fromString(*to, Qt::ISODate);
    reconciliation.canDelete = canDelete();
    return reconciliation;
}

FinancialScheduleInputs FinancialScreen::scheduleInputs(bool income)
{
    const FinancialPageData page = data();
    FinancialScheduleInputs inputs;
    for (const QJsonObject& category : page.categories) {
        if (category.value(u"type").toString() == (income ? u"income" : u"expense"))
            inputs.categories.append(category);
    }
    inputs.highlightedEntryId = m_openEntryId;
    inputs.categoryManage = AppSelectManage {
        [this] { whileAlive(this, showFinancialCategoriesManager(this, canDelete()), [this] { load(); }); },
        hasTenantPermission(readProvider(authProvider).user(), QStringLiteral("financial.write")),
        QStringLiteral("Gerenciar categorias")
    };
    inputs.canDelete
        = canTenantAction(readProvider(authProvider).user(), QStringLiteral("financial"), QStringLiteral("delete"));
    inputs.onDelete = [this](const QJsonObject& entry) { m_actions->confirmDelete(entry); };
    inputs.onEdit = [this](const QJsonObject& entry) { m_actions->edit(entry); };
    inputs.menuItemsFor = [this](const QJsonObject& entry) { return m_actions->menuItems(entry); };
    inputs.onMenuAction
        = [this](const QJsonObject& entry, const QString& value) { m_actions->runMenuAction(entry, value); };
    // Receivables are received only once the page has been given how.
    if (!income || m_actions->canReceive())
        inputs.onRegisterPayment = [this](const QJsonObject& entry) { m_actions->takePayment(entry); };
    if (income) {
        inputs.onCharge = [this](const QJsonObject& entry) { m_actions->chargePatient(entry); };
        inputs.onLinkPlan = [this](const QJsonObject& entry) { m_actions->linkToPlan(entry); };
        inputs.onShowReceipt
            = [this](const QJsonObject& entry) { whileAlive(this, showEntryReceiptDialog(this, entry), [] {}); };
        return inputs;
    }
    inputs.selectedIds = m_selected;
    inputs.onSelectionChanged = [this](const QSet<QString>& ids) {
        m_selected = ids;
        redraw();
    };
    return inputs;
}

void FinancialScreen::openEntriesTab(const QString& type, const std::optional<QString>& status)
{
    ensureContent();
    m_typeFilter = type;
    m_statusFilter = status;
    m_taxDeductible.reset();
    m_entriesPeriod.reset();
    const QString pill = schedulePillForStatus(status);
    const ScheduleRangeKind kind = historyFloor() ? ScheduleRangeKind::month : ScheduleRangeKind::all;
    if (type == u"expense")
        expenseSection()->resetFilters(pill, kind);
    else
        resetIncomeFilters(pill, kind);
    goToTab(financialScreenTabOfType(type), QStringLiteral("cronograma"));
}

void FinancialScreen::goToTab(const QString& key, const QString& subKey)
{
    ensureContent();
    if (!m_tabs->setCurrentKey(key))
        return;
    if (FinancialTabPanel* sub = subTabsOf(key); sub && !subKey.isEmpty())
        sub->setCurrentKey(subKey);
    redraw();
}

FinancialTabPanel* FinancialScreen::subTabsOf(const QString& key) const
{
    if (key == u"configuracoes")
        return m_settings ? m_settings->tabs() : nullptr;
    return qobject_cast<FinancialTabPanel*>(m_tabs->body(key));
}

void FinancialScreen::maybeOpenEntry()
{
    if (!m_openEntryId)
        return;
    const QString id = *m_openEntryId;
    m_openEntryId.reset();
    for (const QJsonObject& entry : data().entries) {
        if (financialEntryId(entry) != id)
            continue;
        // A plan's or budget's instalment is settled through its payment, never edited on its own.
        const bool linked = jsonIdAsString(entry.value(u"treatment_plan_id")).has_value()
            || jsonIdAsString(entry.value(u"budget_id")).has_value();
        afterNextFrame(this, [this, entry, linked] {
            if (linked)
                m_actions->takePayment(entry);
            else
                m_actions->edit(entry);
        });
        return;
    }
}

void FinancialScreen::payTicked()
{
    JsonList ticked;
    // Ticked rows hidden by the pill are paid too.
    for (const QJsonObject& entry : m_expenseSchedule->universe()) {
        const std::optional<QString> id = financialEntryId(entry);
        if (!id || !m_selected.contains(*id))
            continue;
        if (const std::optional<QString> reason = hiddenValuePaymentReason(entry)) {
            AppNotice::info(this, *reason);
            return;
        }
        ticked.append(entry);
    }
    whileAlive(this, showBulkPayExpensesDialog(this, ticked), [this](bool paid) {
        if (!paid)
            return;
        m_selected.clear();
        load();
    });
}

void FinancialScreen::openNotices()
{
    whileAlive(
        this, showFinancialNotificationsDialog(this, true), [this](std::optional<FinancialNotificationAction> action) {
            if (!action)
                return;
            const QString patientId = jsonIdAsString(action->item.value(u"patient_id")).value_or(QString());
            switch (action->target) {
            case FinancialNotificationTarget::entry:
                m_openEntryId = financialEntryId(action->item);
                openEntriesTab(
                    isIncomeEntry(action->item) ? QStringLiteral("income") : QStringLiteral("expense"), std::nullopt);
                load();
                return;
            case FinancialNotificationTarget::patientFinance:
                if (!patientId.isEmpty())
                    readProvider(appRouterProvider)
                        .go(patientRecordPath(patientId) + QStringLiteral("?tab=financeiro"));
                return;
            case FinancialNotificationTarget::plan:
                if (!patientId.isEmpty())
                    readProvider(appRouterProvider).go(patientPlansTabPath(patientId));
                return;
            case FinancialNotificationTarget::charge:
                m_actions->chargePatient(action->item);
                return;
            }
        });
}

} // namespace oravela

#include "moc_financial_screen.cpp"
