/*
 * Lists lead records that can be searched, filtered, ticked and edited, and turns clicks and keys
 * on them into actions. The page state object holds the records, the query, the selection and the
 * busy flags. The widgets write to it, and its changed signal comes back through redraw(), which
 * works out the page status and then brings header, filters, rows and bulk bar in line. Records
 * reach the list model by a signal of their own, so a tick or a new filter value does not reset
 * the rows. Edits, status changes and bulk runs go to the actions object, which works on the same
 * state.
 */
#include "features/crm/screens/crm_leads_screen.h"

#include "core/api/crm/crm_api.h"
#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/auth/unit_scope_listener.h"
#include "core/diagnostics/error_message.h"
#include "core/navigation/permissions.h"
#include "core/routing/route_state.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_breakpoints.h"
#include "core/theme/app_colors.h"
#include "core/utils/after_next_frame.h"
#include "core/utils/member_options.h"
#include "core/utils/origin_text.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_create_button.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/count_badge.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/navigation/filter_bar.h"
#include "core/widgets/navigation/filter_bar_search_field.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/page/page_header.h"
#include "core/widgets/page/page_scaffold.h"
#include "core/widgets/select/app_chip_select.h"
#include "features/crm/crm_conversation_signal.h"
#include "features/crm/crm_format.h"
#include "features/crm/models/crm_lead_menus.h"
#include "features/crm/models/crm_leads_page_state.h"
#include "features/crm/screens/crm_leads_actions.h"
#include "features/crm/widgets/crm_lead_list_model.h"
#include "features/crm/widgets/crm_lead_row_delegate.h"
#include "features/crm/widgets/crm_value_range_filter.h"
#include "features/crm/widgets/crm_whatsapp_mark.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

// An invalid, null or empty value becomes nullopt. The "all" entry of a chip carries an invalid
// QVariant, so choosing it takes the filter away instead of filtering by an empty text.
std::optional<QString> crmChipValue(const QVariant& value)
{
    const QString text = value.isValid() && !value.isNull() ? value.toString() : QString();
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

// The way back from crmChipValue(): nullopt becomes the invalid QVariant that the "all" entry was
// given as its value.
QVariant crmChipShown(const std::optional<QString>& value) { return value ? QVariant(*value) : QVariant(); }

// Two records give three options: the "all" entry first, then one per record in the order
// received, shown by its name and valued by its id.
QList<AppSelectOption> crmNamedOptions(const QString& all, const JsonList& records)
{
    QList<AppSelectOption> options { labeledValueOption(all, QVariant()) };
    for (const QJsonObject& record : records)
        options.append(labeledValueOption(readText(record, u"name"), crmLeadId(record)));
    return options;
}

// Each action keeps its own copies of `run` and of the entry's value. The menus are opened with
// popup(), which returns at once, so by the time an entry is chosen the caller's list of entries
// is gone.
void crmFillMenu(QMenu* menu, const QList<CrmMenuEntry>& entries, const std::function<void(const QString&)>& run)
{
    const QColor ink = appColors().inkSoft;
    for (const CrmMenuEntry& entry : entries) {
        if (entry.dividerBefore)
            menu->addSeparator();
        QAction* action = menu->addAction(themedIcon(entry.icon, ink), entry.label);
        QObject::connect(action, &QAction::triggered, menu, [run, value = entry.value] { run(value); });
    }
}

QString crmLeadCountLabel(int count)
{
    return CountBadge::countLabel(count, QStringLiteral("lead"), QStringLiteral("leads"));
}

// The user is read at each call and not kept, so a redraw after a change of login works with the
// permissions of that moment.
bool crmUserMay(const QString& permission)
{
    return hasTenantPermission(readProvider(authProvider).user(), permission);
}

} // namespace

// The state is made before the actions, which take a reference to it; members are initialised in
// the order the class declares them, so m_state has to stay declared ahead of m_actions.
CrmLeadsScreen::CrmLeadsScreen(std::optional<QString> leadId, QWidget* parent)
    : QWidget(parent)
    , m_state(new CrmLeadsPageState(this))
    , m_actions(new CrmLeadsActions(this, *m_state))
    , m_initialLead(std::move(leadId))
{
    setObjectName(QStringLiteral("crmLeadsScreen"));
    // Asked before the page is made, the leads first: theirs is the longest answer, and the options' come in
    // while it is read. The page is drawn once it is whole.
    m_state->load();
    m_state->loadStages();
    m_state->loadMembers();
    m_state->loadTags();
    m_state->loadSources();
    // Has to come before the connections and the closing redraw(): redraw() uses the scaffold, the
    // chips, the list and the delegate without checking that they exist.
    build();
    connect(m_state, &CrmLeadsPageState::changed, this, &CrmLeadsScreen::redraw);
    // The deferred step holds its own copy of the records, so it works on the list it was started
    // for even if another load replaces the rows before the next frame.
    connect(m_state, &CrmLeadsPageState::rowsReplaced, this, [this] {
        m_model->setLeads(m_state->leadRecords());
        // Only the rows in sight are made for the first frame; the rest right after it, for the keyboard's
        // search and the actions on every lead.
        afterNextFrame(this, [leads = m_state->leadRecords()] { leads.makeWholeAside(); });
    });
    // The first time, exchange() returns false and the lead from the address is opened. From then
    // on it returns true and the handler stops there, so a refresh does not open an editor. The
    // same flag tells takeRouteState() that it need not wait.
    connect(m_state, &CrmLeadsPageState::loadFinished, this, [this] {
        if (std::exchange(m_firstLoadDone, true))
            return;
        openInitialLead();
    });
    // Masked rows and the manage entries of the stage and tag chips depend on the user's
    // permissions, so a change of login has to draw them again.
    connect(&readProvider(authProvider), &AuthNotifier::changed, this, &CrmLeadsScreen::redraw);
    // Only the leads are asked for again here; stages, members, tags and sources stay as they were
    // loaded.
    new UnitScopeListener(this, [this] { m_state->load(); });
    redraw();
}

CrmLeadsScreen::~CrmLeadsScreen() = default;

void CrmLeadsScreen::build()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scaffold = new PageScaffold(this);
    m_scaffold->setObjectName(QStringLiteral("crmLeadsScaffold"));
    layout->addWidget(m_scaffold);
    m_scaffold->setHeader(new PageHeader(QStringLiteral("CRM — Leads")));
    m_scaffold->setToolbar(buildToolbar());
    m_scaffold->setContent(buildBody());
    // The list view scrolls by itself, and keeps its full height only if the page around it does
    // not scroll too.
    m_scaffold->setScrollable(false);
    // Ends without waiting for the leads: load() is only started here, and its progress shows
    // through the state's isLoading().
    m_scaffold->setOnRefresh([this]() -> QCoro::Task<> {
        m_state->load();
        co_return;
    });
    connect(m_scaffold, &PageScaffold::retryRequested, m_state, &CrmLeadsPageState::load);
}

// Status and sort get their options here, once, because these do not depend on loaded data. The
// other chips start without options and are given theirs by refreshFilters() at each redraw.
QWidget* CrmLeadsScreen::buildToolbar()
{
    m_filterBar = new FilterBar(QStringLiteral("Buscar"), QStringLiteral("Nome, e-mail, telefone ou origem"));
    m_filterBar->setObjectName(QStringLiteral("crmLeadsFilterBar"));
    connect(m_filterBar, &FilterBar::searchRequested, m_state, &CrmLeadsPageState::applySearch);
    connect(m_filterBar, &FilterBar::submitted, m_state, &CrmLeadsPageState::applySearch);
    // The text in the bar and the search in the query are held apart, so both are cleared. With
    // only one of them cleared, the bar and the list could disagree about what is searched.
    connect(m_filterBar, &FilterBar::clearRequested, this, [this] {
        m_filterBar->clearSearch();
        m_state->clearSearch();
    });
    connect(m_filterBar, &FilterBar::clearFiltersRequested, this, [this] {
        m_filterBar->clearSearch();
        m_state->clearFilters();
    });
    // The field is a pointer to a member of the query, which lets one connection serve five chips.
    // Picking the tag valued "t1" calls setChoice(&CrmLeadsQuery::tagId, "t1"), and picking "all"
    // passes nullopt for the same field.
    const auto choice = [this](AppChipSelect* chip, CrmLeadsQuery::Choice field) {
        connect(chip, &AppChipSelect::valueChanged, m_state,
            [this, field](const QVariant& value) { m_state->setChoice(field, crmChipValue(value)); });
    };
    choice(addChip(QStringLiteral("stage"), QStringLiteral("Estágio")), &CrmLeadsQuery::stageId);
    AppChipSelect* status = addChip(QStringLiteral("status"), QStringLiteral("Status"));
    QList<AppSelectOption> statuses { labeledValueOption(QStringLiteral("Todos os status"), QVariant()) };
    for (const QString& value : crmStatuses())
        statuses.append(labeledValueOption(crmStatusLabel(value), value));
    status->setOptions(statuses);
    choice(status, &CrmLeadsQuery::status);
    choice(addChip(QStringLiteral("responsible"), QStringLiteral("Responsável")), &CrmLeadsQuery::responsible);
    choice(addChip(QStringLiteral("tag"), QStringLiteral("Etiqueta")), &CrmLeadsQuery::tagId);
    choice(addChip(QStringLiteral("source"), QStringLiteral("Origem")), &CrmLeadsQuery::source);
    m_range = new CrmValueRangeFilter;
    connect(m_range, &CrmValueRangeFilter::rangeChanged, m_state, &CrmLeadsPageState::setRange);
    AppChipSelect* sort = addChip(QStringLiteral("sort"), QString());
    QList<AppSelectOption> sorts;
    for (const auto& [value, label] : crmSortOptions())
        sorts.append(labeledValueOption(label, value));
    sort->setOptions(sorts);
    // The sort is handed over as a plain string, not as an optional like the five choices, so a
    // missing value has to be turned into an empty one.
    connect(sort, &AppChipSelect::valueChanged, m_state,
        [this](const QVariant& value) { m_state->setSort(crmChipValue(value).value_or(QString())); });
    // The names are spelled out because m_chips is a hash and has no order of its own; this list
    // sets the order in which the bar receives the filters. A name that was never added would put
    // a null pointer in it.
    QList<QWidget*> filters;
    for (const char* name : { "stage", "status", "responsible", "tag", "source" })
        filters.append(m_chips.value(QLatin1String(name)));
    filters.append(m_range);
    filters.append(sort);
    m_filterBar->setFilters(filters);
    m_filterBar->setClearFiltersEnabled(true);
    return m_filterBar;
}

// The name is both the key in m_chips and the end of the object name: "stage" gives
// "crmChip_stage". refreshFilters() finds the chips by the same names and uses what it finds
// unchecked, so a renamed chip must be renamed there as well. The chip has no parent until the
// filter bar is given it.
AppChipSelect* CrmLeadsScreen::addChip(const QString& name, const QString& label)
{
    auto* chip = new AppChipSelect(label);
    chip->setObjectName(QStringLiteral("crmChip_") + name);
    m_chips.insert(name, chip);
    return chip;
}

QWidget* CrmLeadsScreen::buildBody()
{
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    m_list = new QListView(body);
    m_list->setObjectName(QStringLiteral("crmLeadsList"));
    m_list->setMouseTracking(true);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Ticks live in the page state, not in the view's selection. The view still has a current row,
    // moved by the arrow keys, and that is the row eventFilter() acts on.
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setFrameShape(QFrame::NoFrame);
    m_model = new CrmLeadListModel(m_list);
    m_list->setModel(m_model);
    m_delegate = new CrmLeadRowDelegate(m_list, m_list);
    m_list->setItemDelegate(m_delegate);
    connect(m_delegate, &CrmLeadRowDelegate::partClicked, this, &CrmLeadsScreen::onRowPart);
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex& index) {
        // A click on a part of the row was that part's.
        if (!m_delegate->takePartClick())
            m_actions->editLead(m_model->lead(index.row()));
    });
    // Puts eventFilter() ahead of the list's own key handling.
    m_list->installEventFilter(this);
    column->addWidget(m_list, 1);
    return body;
}

// Made on the first tick: its style sheet costs a polish of every part on the page's first showing.
void CrmLeadsScreen::buildBulkBar()
{
    // The body is not kept in a member; it is found again as the parent that buildBody() gave the
    // list.
    QWidget* body = m_list->parentWidget();
    m_bulkBar = new QWidget(body);
    m_bulkBar->setObjectName(QStringLiteral("crmBulkBar"));
    m_bulkBar->setAttribute(Qt::WA_StyledBackground);
    // The selector names the bar itself, so its label and buttons do not take the tint. HexArgb is
    // needed to keep the opacity in the colour's name, since QColor's default form leaves the
    // alpha out.
    m_bulkBar->setStyleSheet(QStringLiteral("QWidget#crmBulkBar { background: %1; border-radius: 8px; }")
                                 .arg(withOpacity(currentAccent().primary, 0.10).name(QColor::HexArgb)));
    auto* row = new QHBoxLayout(m_bulkBar);
    row->setContentsMargins(12, 6, 8, 6);
    row->setSpacing(8);
    m_bulkSpinner = new BusySpinner(16, appColors().inkMuted, m_bulkBar);
    m_bulkCount = new QLabel(m_bulkBar);
    m_bulkCount->setTextFormat(Qt::PlainText);
    m_bulkCount->setObjectName(QStringLiteral("crmBulkCount"));
    QFont strong = m_bulkCount->font();
    strong.setWeight(QFont::DemiBold);
    m_bulkCount->setFont(strong);
    m_bulkMenu = new AppIconButton(AppIconKind::checklist, QStringLiteral("Ações em lote"), m_bulkBar);
    m_bulkMenu->setObjectName(QStringLiteral("crmBulkMenu"));
    m_bulkClear = makeTextButton(QStringLiteral("Limpar"), m_bulkBar);
    row->addWidget(m_bulkSpinner);
    row->addWidget(m_bulkCount);
    row->addStretch(1);
    row->addWidget(m_bulkMenu);
    row->addWidget(m_bulkClear);
    connect(m_bulkMenu, &AppIconButton::clicked, this, &CrmLeadsScreen::openBulkMenu);
    connect(m_bulkClear, &QPushButton::clicked, m_state, &CrmLeadsPageState::clearSelection);
    // The cast holds because buildBody() gives the body a QVBoxLayout. Index 0 places the bar
    // above the list, which was added there first and keeps the stretch.
    static_cast<QVBoxLayout*>(body->layout())->insertWidget(0, m_bulkBar);
}

// Runs on each change of the state, of the login and of the page's size, so the steps it calls
// compare with what is already shown before building anything costly again.
void CrmLeadsScreen::redraw()
{
    const LoadState<JsonRecords>& leads = m_state->leads();
    const bool failed = leads.status() == LoadStatus::failed;
    if (failed)
        m_scaffold->setErrorMessage(CrmLeadsPageState::loadError);
    // The order of the tests matters. A reload with 40 rows in sight is not "loading", because the
    // list is not empty, and the rows stay; the same reload with no rows is. Before any answer or
    // failure there is no value, which counts as loading too. A failure is tested ahead of the
    // empty list, so an error is not shown as "no leads".
    PageStatus status = PageStatus::data;
    // A reload keeps the rows it has in sight; an empty list shows the placeholder again while it runs.
    if ((m_state->isLoading() && m_state->leadRecords().isEmpty()) || (!leads.hasValue() && !failed))
        status = PageStatus::loading;
    else if (failed)
        status = PageStatus::error;
    else if (m_state->leadRecords().isEmpty())
        status = PageStatus::empty;
    // Given before the page shows it: the body would otherwise show its own first.
    if (status == PageStatus::empty)
        rebuildEmptyState();
    // Header, filters and rows are brought up to date whatever the status is, so they already fit
    // when the page goes back to showing data.
    m_scaffold->setStatus(status);
    rebuildHeader();
    refreshFilters();
    refreshRows();
    refreshBulkBar();
    m_filterBar->setHasActiveFilters(m_state->query().hasActiveFilters());
}

// Going from 0 to 1 ticked leads builds the bar; going back to 0 hides it and keeps it for the
// next tick. Until the first tick the method returns before touching the bar's parts, which are
// still null.
void CrmLeadsScreen::refreshBulkBar()
{
    const qsizetype selected = m_state->selection().size();
    if (selected == 0 && !m_bulkBar)
        return;
    if (!m_bulkBar)
        buildBulkBar();
    m_bulkBar->setVisible(selected > 0);
    m_bulkCount->setText(crmSelectionCountText(selected));
    // While a bulk run is under way the spinner shows, and the bar's menu and clear button are
    // off, so neither a second run nor an emptied selection can be started from here.
    m_bulkSpinner->setVisible(m_state->isBusy());
    m_bulkMenu->setEnabled(!m_state->isBusy());
    m_bulkClear->setEnabled(!m_state->isBusy());
}

// The header is built anew only when its key changes. A wide window with a tag filter, neither
// busy nor exporting, gives "0/1/0/0"; a bulk run makes it "0/1/1/0", and the rebuild is what
// turns the WhatsApp button off. Whatever else changes how the header is built has to join the
// key, or be updated in the short path as the badge and the refresh button are.
void CrmLeadsScreen::rebuildHeader()
{
    // Not before the page is given its width: the actions of a narrow page would be built only to be replaced.
    if (!testAttribute(Qt::WA_Resized))
        return;
    const bool narrow = isNarrow();
    const bool tagFilter = m_state->query().tagId.has_value();
    const int count = int(m_state->leadRecords().size());
    // A load starting or ending only turns the refresh button, and a new count only relabels the badge (its
    // new width reaches the header's layout): the header is not built again for either.
    const QString key
        = QStringLiteral("%1/%2/%3/%4").arg(narrow).arg(tagFilter).arg(m_state->isBusy()).arg(m_state->isExporting());
    if (key == m_shownHeaderKey) {
        // Null when the header shown has no refresh button, as on a narrow window or with a tag
        // filter. Being QPointers, both members also turn null once their widget is deleted.
        if (m_headerRefresh)
            m_headerRefresh->setEnabled(!m_state->isLoading());
        if (m_headerCount)
            m_headerCount->setLabel(crmLeadCountLabel(count));
        return;
    }
    m_shownHeaderKey = key;
    QList<QWidget*> actions;
    m_headerCount = new CountBadge(count, QStringLiteral("lead"), QStringLiteral("leads"), BadgeTone::sage);
    actions.append(m_headerCount);
    // Reset first, because the button is made in only one of the layouts below; otherwise the
    // short path above could go on switching a button of the replaced header.
    m_headerRefresh = nullptr;
    auto* create = new AppCreateButton(QStringLiteral("Novo lead"), AppIconKind::add);
    create->setObjectName(QStringLiteral("crmNewLead"));
    connect(create, &AppCreateButton::clicked, m_actions, &CrmLeadsActions::createLead);
    actions.append(create);
    // On a narrow window the same action is an entry of openCrmMenu() instead, under the opposite
    // test, so it is offered in one place at a time.
    if (tagFilter && !narrow) {
        auto* whatsapp
            = new AppCreateButton(QStringLiteral("Enviar WhatsApp"), AppIconKind::chat, AppCreateButtonStyle::tonal);
        whatsapp->setObjectName(QStringLiteral("crmTagDispatch"));
        whatsapp->setToolTip(QStringLiteral("Enviar WhatsApp para a etiqueta"));
        whatsapp->setLeadingIconColor(crmWhatsAppMarkColor());
        whatsapp->setEnabled(!m_state->isBusy());
        // The tag is read at the click, not captured. Changing from one tag to another leaves the
        // key as it is and the button in place, so a captured id would send to the tag chosen
        // earlier.
        connect(whatsapp, &AppCreateButton::clicked, m_actions,
            [this] { m_actions->bulkWhatsAppDispatch(m_state->query().tagId); });
        actions.append(whatsapp);
    }
    // In the layouts without this button the leads can still be reloaded from the actions menu,
    // which has the entry in every layout.
    if (!tagFilter && !narrow) {
        auto* refresh = new AppIconButton(AppIconKind::refresh, QStringLiteral("Atualizar"));
        refresh->setObjectName(QStringLiteral("crmRefresh"));
        refresh->setEnabled(!m_state->isLoading());
        connect(refresh, &AppIconButton::clicked, m_state, &CrmLeadsPageState::load);
        actions.append(refresh);
        m_headerRefresh = refresh;
    }
    auto* menu = new AppIconButton(AppIconKind::tune, QStringLiteral("Ações do CRM"));
    menu->setIconName(QStringLiteral("more_vert"));
    menu->setObjectName(QStringLiteral("crmActionsMenu"));
    // The export is part of the header's key, so its end builds this button again with its icon;
    // nothing has to take the ring away.
    if (m_state->isExporting()) {
        // A ring in place of the icon while the spreadsheet is made; the menu keeps its name, the ring says why
        // it turns.
        menu->setIconColor(Qt::transparent);
        menu->setAccessibleDescription(QStringLiteral("Gerando planilha"));
        auto* ring = new QHBoxLayout(menu);
        ring->setContentsMargins(0, 0, 0, 0);
        auto* spinner = new BusySpinner(18, appColors().inkMuted, menu);
        spinner->setObjectName(QStringLiteral("crmExportSpinner"));
        spinner->setAccessibleName(QStringLiteral("Gerando planilha"));
        ring->addWidget(spinner, 0, Qt::AlignCenter);
    }
    connect(menu, &AppIconButton::clicked, this, [this, menu] { openCrmMenu(menu); });
    actions.append(menu);
    static_cast<PageHeader*>(m_scaffold->header())->setActions(actions);
}

// Reached only with an empty list. The widget is replaced when the reason changes between "no
// match" and "no leads yet"; a second search that also finds nothing keeps the one in place.
void CrmLeadsScreen::rebuildEmptyState()
{
    const bool filtered = m_state->query().hasActiveFilters();
    const QString key = filtered ? QStringLiteral("filtered") : QStringLiteral("none");
    if (key == m_shownEmptyKey)
        return;
    m_shownEmptyKey = key;
    auto* empty = filtered ? new EmptyState(QStringLiteral("Nenhum lead encontrado"),
                      QStringLiteral("Ajuste a busca ou os filtros aplicados."))
                           : new EmptyState(QStringLiteral("Nenhum lead ainda"),
                               QStringLiteral("Use o botão \"Novo lead\" para cadastrar o primeiro."));
    empty->setIcon(AppIconKind::handshake);
    m_scaffold->setEmptyState(empty);
}

// Gives the chips their options and values afresh from the state. Options come before the value in
// each chip, because the stages, members, tags and sources may arrive after a filter was set, and
// the value needs its option to be shown by name.
void CrmLeadsScreen::refreshFilters()
{
    const CrmLeadsQuery& query = m_state->query();
    // Decides whether the stage and tag chips offer their manage entry.
    const bool manage = crmUserMay(QStringLiteral("crm.write"));
    AppChipSelect* stage = m_chips.value(QStringLiteral("stage"));
    stage->setOptions(crmNamedOptions(QStringLiteral("Todos os estágios"), m_state->stages()));
    stage->setManage(
        AppSelectManage { [this] { m_actions->manageStages(); }, manage, QStringLiteral("Gerenciar estágios") });
    stage->setValue(crmChipShown(query.stageId));
    m_chips.value(QStringLiteral("status"))->setValue(crmChipShown(query.status));
    AppChipSelect* responsible = m_chips.value(QStringLiteral("responsible"));
    QList<AppSelectOption> members = memberSelectOptions(m_state->members(), QStringLiteral("Todos os responsáveis"));
    // Goes in at index 1, right after the "all" entry, so the list must already hold that one. The
    // two differ in the query: this one sets responsible to "none", while "all" leaves it without
    // a value.
    members.insert(1, labeledValueOption(QStringLiteral("Sem responsável"), QStringLiteral("none")));
    responsible->setOptions(members);
    responsible->setValue(crmChipShown(query.responsible));
    AppChipSelect* tag = m_chips.value(QStringLiteral("tag"));
    tag->setOptions(crmNamedOptions(QStringLiteral("Todas as etiquetas"), m_state->tags()));
    tag->setManage(
        AppSelectManage { [this] { m_actions->manageTags(); }, manage, QStringLiteral("Gerenciar etiquetas") });
    tag->setValue(crmChipShown(query.tagId));
    AppChipSelect* source = m_chips.value(QStringLiteral("source"));
    QList<AppSelectOption> sources { labeledValueOption(QStringLiteral("Todas as origens"), QVariant()) };
    // Only the label is made readable; the value stays the raw text, which is what goes into the
    // query.
    for (const QString& text : m_state->sources())
        sources.append(labeledValueOption(originText(text), text));
    source->setOptions(sources);
    source->setValue(crmChipShown(query.source));
    // With no sources the chip would offer "all" and nothing else, so it stays hidden until there
    // are some.
    source->setVisible(!m_state->sources().isEmpty());
    m_range->setRange(query.range);
    m_chips.value(QStringLiteral("sort"))->setValue(query.sort);
}

// Hands the delegate what the rows' look depends on. The selection is passed as a function that
// asks the state when called, so a changed tick needs no new list of ids here, just a repaint.
void CrmLeadsScreen::refreshRows()
{
    CrmLeadRowLook look;
    look.compact = hasCompactRows();
    // Masked unless the permission is found, so a user without it gets the covered values.
    look.masked = !crmUserMay(QStringLiteral("patients.view_sensitive_data"));
    look.busy = m_state->isBusy();
    look.isSelected = [state = m_state](const QString& id) { return state->isSelected(id); };
    // Ticks and the busy state only repaint: laying thousands of rows out again is for a change of height.
    if (m_delegate->setLook(look))
        m_model->refreshRows();
    else
        m_list->viewport()->update();
}

// Built at each opening, so its entries and their enabled state are those of that moment, and
// deleted when it closes.
void CrmLeadsScreen::openCrmMenu(AppIconButton* opener)
{
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("crmActionsMenuPopup"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const QColor ink = appColors().inkSoft;
    if (m_state->query().tagId && isNarrow()) {
        QAction* whatsapp = menu->addAction(
            themedIcon(u"chat", crmWhatsAppMarkColor()), QStringLiteral("Enviar WhatsApp para a etiqueta"));
        whatsapp->setEnabled(!m_state->isBusy());
        connect(whatsapp, &QAction::triggered, m_actions,
            [this] { m_actions->bulkWhatsAppDispatch(m_state->query().tagId); });
    }
    if (crmUserMay(QStringLiteral("crm.export"))) {
        const bool exporting = m_state->isExporting();
        QAction* exportEntry = menu->addAction(themedIcon(u"download", ink),
            exporting ? QStringLiteral("Gerando planilha...") : QStringLiteral("Exportar planilha"));
        // An empty list can still be exported when a tag is chosen; with no rows and no tag there
        // is nothing to ask for. A running export turns the entry off as well.
        exportEntry->setEnabled(!exporting && (!m_state->leadRecords().isEmpty() || m_state->query().tagId));
        connect(exportEntry, &QAction::triggered, m_actions, &CrmLeadsActions::exportLeads);
    }
    connect(menu->addAction(themedIcon(u"label", ink), QStringLiteral("Gerenciar etiquetas")), &QAction::triggered,
        m_actions, &CrmLeadsActions::manageTags);
    if (!m_state->leadRecords().isEmpty()) {
        // One entry serves both ways, and the slot behind it is the same. With 10 of 10 leads
        // ticked it offers to clear the selection, with 9 of 10 to select all.
        const bool all = m_state->allVisibleSelected();
        QAction* select = menu->addAction(themedIcon(all ? u"close" : u"done_all", ink),
            all ? QStringLiteral("Limpar seleção") : QStringLiteral("Selecionar todos"));
        select->setEnabled(!m_state->isBusy());
        connect(select, &QAction::triggered, m_state, &CrmLeadsPageState::toggleSelectAllVisible);
    }
    QAction* refresh = menu->addAction(themedIcon(u"refresh", ink), QStringLiteral("Atualizar"));
    refresh->setEnabled(!m_state->isLoading());
    connect(refresh, &QAction::triggered, m_state, &CrmLeadsPageState::load);
    // The point is the button's lower left corner in screen coordinates, so the menu drops from
    // under it.
    menu->popup(opener->mapToGlobal(QPoint(0, opener->height())));
}

void CrmLeadsScreen::openBulkMenu()
{
    // Asked again although refreshBulkBar() turns the button off while busy: the menu must not
    // open on a run that has begun since.
    if (m_state->isBusy())
        return;
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("crmBulkMenuPopup"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    crmFillMenu(menu, crmBulkMenu(), [this](const QString& value) { m_actions->runBulkEntry(value); });
    menu->popup(m_bulkMenu->mapToGlobal(QPoint(0, m_bulkMenu->height())));
}

void CrmLeadsScreen::openRowMenu(const QJsonObject& lead, const QRect& at, bool fromKeyboard)
{
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("crmRowMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QList<CrmMenuEntry> entries = crmLeadRowMenu(crmLeadStatus(lead), fromKeyboard || hasCompactRows());
    // The keyboard reaches the painted conversation mark only through here.
    if (fromKeyboard && crmConversationSignalContent(lead))
        entries.prepend({ QStringLiteral("conversation"), QStringLiteral("Abrir conversa"), QStringLiteral("chat") });
    // The lead is captured by value, so the action gets the one the menu was opened on even if a
    // reload replaces the rows meanwhile. A value that matches none of the names is taken as a
    // status and set on the lead; a new kind of entry therefore needs its own branch, or its name
    // would be set as a status.
    crmFillMenu(menu, entries, [this, lead](const QString& value) {
        if (value == u"conversation")
            CrmConversationSignal::open(this, lead);
        else if (value == u"interactions")
            m_actions->openInteractions(lead);
        else if (value == u"copy_json")
            m_actions->copyLeadJson(lead);
        else if (value == u"call")
            m_actions->registerCall(lead);
        else if (value == u"manage_tags")
            m_actions->manageLeadTags(lead);
        else if (value == u"delete")
            m_actions->deleteLead(lead);
        else
            m_actions->setStatus(lead, value);
    });
    // The rectangle is taken in the viewport's coordinates, both from the delegate's click and
    // from partRect(). One at (300, 10) and 32 by 32 in size opens the menu at (331, 41), as QRect
    // counts its last pixel in.
    menu->popup(m_list->viewport()->mapToGlobal(at.bottomRight()));
}

// Sends a click on a painted part to its action. Only the menu needs the rectangle, as the place
// to open at; a tick goes to the state, whose change then repaints the rows.
void CrmLeadsScreen::onRowPart(const QJsonObject& lead, CrmRowPart part, const QRect& rect)
{
    switch (part) {
    case CrmRowPart::check:
        m_state->toggleSelected(crmLeadId(lead));
        break;
    case CrmRowPart::edit:
        m_actions->editLead(lead);
        break;
    case CrmRowPart::history:
        m_actions->openInteractions(lead);
        break;
    case CrmRowPart::menu:
        openRowMenu(lead, rect, false);
        break;
    case CrmRowPart::conversation:
        CrmConversationSignal::open(this, lead);
        break;
    case CrmRowPart::none:
        break;
    }
}

void CrmLeadsScreen::openInitialLead()
{
    // Taking the id out of the member makes it count once: a later call finds nothing to open. A
    // blank id is used up in the same way, without an error.
    const std::optional<QString> id = std::exchange(m_initialLead, std::nullopt);
    if (!id || id->trimmed().isEmpty())
        return;
    // A lead already in the loaded list opens at once, without a request.
    if (const std::optional<QJsonObject> listed = recordWithId(m_state->leadList(), id)) {
        m_actions->editLead(*listed);
        return;
    }
    // A lead the filters hide is asked for on its own; one that cannot be read is said, not opened.
    whileAlive(
        this, readProvider(crmApiProvider).getCrmLead(*id), [this](QJsonObject lead) { m_actions->editLead(lead); },
        [this](std::exception_ptr error) {
            AppNotice::error(this, errorNotice(QStringLiteral("Não foi possível abrir o lead"), error));
        });
}

// Called with an address that may name a lead. Before the first load has finished the id is only
// kept, replacing an earlier one, and the loadFinished handler opens it; afterwards it opens
// straight away. An address without a lead leaves a waiting id as it is.
void CrmLeadsScreen::takeRouteState(const RouteState& state)
{
    const std::optional<QString> lead = state.query(QStringLiteral("lead"));
    if (!lead || lead->trimmed().isEmpty())
        return;
    m_initialLead = lead;
    if (m_firstLoadDone)
        openInitialLead();
}

// The window decides, not the page: beside the sidebar a wide window keeps its header actions.
bool CrmLeadsScreen::isNarrow() const { return !AppBreakpoints::isWide(this); }

// Measured on the page itself, unlike isNarrow(). Beside the sidebar the rows can therefore be
// compact while the header still has its wide layout.
bool CrmLeadsScreen::hasCompactRows() const { return width() < AppBreakpoints::compactBelow; }

// Returning true keeps a key from the list view. Keys not taken here, such as the arrows that move
// the current row, go on to it, and so do Enter, Space and the menu keys when no row is current.
bool CrmLeadsScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const QModelIndex current = m_list->currentIndex();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && current.isValid()) {
            m_actions->editLead(m_model->lead(current.row()));
            return true;
        }
        // Ticks through the state, like a click on the row's check box, since the view itself
        // selects nothing.
        if (key == Qt::Key_Space && current.isValid()) {
            m_state->toggleSelected(crmLeadId(m_model->lead(current.row())));
            return true;
        }
        // The row's buttons are painted, out of Tab's reach: the menu key gives all their actions.
        const bool menuKey = key == Qt::Key_Menu
            || (key == Qt::Key_F10 && static_cast<QKeyEvent*>(event)->modifiers() == Qt::ShiftModifier);
        if (menuKey && current.isValid()) {
            // Uses the rectangle of the painted menu button, so the menu opens where a click on it
            // would have opened it.
            openRowMenu(m_model->lead(current.row()), m_delegate->partRect(current, CrmRowPart::menu), true);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CrmLeadsScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The row look follows the page's width and the header the window's, so both are worked out
    // again. The constructor's redraw() comes before the page has been given a size and leaves the
    // header out; a redraw from here builds it.
    redraw();
}

} // namespace oravela

#include "moc_crm_leads_screen.cpp"
