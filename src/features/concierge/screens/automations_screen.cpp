/*
 * Shows what goes out to patients by itself: a panel of flow cards from the overview above a
 * filtered, paged list of items. The two are requested separately and land in m_overview and
 * m_items, whose handlers update the panel and m_rows and end in redraw(), which sets the widgets
 * from the fields. Filters and the scope change a field first and then call loadItems(), so the
 * fields, not the chips, are the source of truth. Writes lock the cards through m_busy or one item
 * through m_busyItems, and the locks end on a refusal or with the data read again.
 */
#include "features/concierge/screens/automations_screen.h"

#include "core/api/agenda/agenda_api.h"
#include "core/api/automation/automation_api.h"
#include "core/api/write_action.h"
#include "core/async/load_into.h"
#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/diagnostics/error_message.h"
#include "core/json/json_read.h"
#include "core/navigation/permissions.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_breakpoints.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/data_card_list.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/navigation/app_segmented_bar.h"
#include "core/widgets/navigation/filter_bar.h"
#include "core/widgets/navigation/filter_bar_search_field.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/page/error_state.h"
#include "core/widgets/page/loading_state.h"
#include "core/widgets/page/page_header.h"
#include "core/widgets/page/page_scaffold.h"
#include "core/widgets/select/app_chip_select.h"
#include "features/concierge/review_link_dialog.h"
#include "features/concierge/widgets/automation_flow_card.h"
#include "features/concierge/widgets/automation_item_tile.h"
#include "features/concierge/widgets/list_ground_fill.h"
#include "features/concierge/widgets/whatsapp_status_banner.h"
#include "features/reminders/reminder_coverage_dialog.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>

namespace oravela {

namespace {

const QString loadError = QStringLiteral("Não foi possível carregar as automações.");

// A null variant is a chip with no choice and becomes no filter at all, as opposed to an empty
// text.
std::optional<QString> optionText(const QVariant& value)
{
    return value.isNull() ? std::nullopt : std::optional<QString>(value.toString());
}

// The way back for redraw(): no filter becomes the null variant that clears a chip.
QVariant optionValue(const std::optional<QString>& value) { return value ? QVariant(*value) : QVariant(); }

// Notes the named control of the cards that has the keyboard. A card itself holds it only while its controls
// are locked (the control noted stays); the keyboard gone elsewhere drops it.
void noteFocusedCardControl(const QWidget* cards, QString& control)
{
    const QWidget* focused = QApplication::focusWidget();
    if (!focused || !cards->isAncestorOf(focused))
        control.clear();
    else if (!qobject_cast<const AutomationFlowCard*>(focused))
        control = focused->objectName();
}

// While the control is locked its card keeps the keyboard near it; once it is enabled again it takes it back.
void giveFocusBack(QWidget* cards, QString& control)
{
    if (control.isEmpty())
        return;
    // The cards may have been rebuilt since the name was noted, so the control is looked up by
    // object name and not kept as a pointer.
    QWidget* target = cards->findChild<QWidget*>(control);
    if (!target) {
        control.clear();
        return;
    }
    if (target->isEnabled()) {
        target->setFocus(Qt::OtherFocusReason);
        control.clear();
        return;
    }
    // The name is kept on this path, unlike the others: the card holds the keyboard for now, and
    // the rebuild that unlocks the control can still find it.
    for (QWidget* card = target->parentWidget(); card && card != cards; card = card->parentWidget()) {
        if (qobject_cast<AutomationFlowCard*>(card)) {
            card->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

} // namespace

// Any scope other than "history" is taken as "running", so m_scope holds one of two values. An
// empty patient id means no patient filter, not a filter on an empty id.
AutomationsScreen::AutomationsScreen(const QString& patientId, const QString& scope, QWidget* parent)
    : QWidget(parent)
    , m_scope(scope == u"history" ? QStringLiteral("history") : QStringLiteral("running"))
    , m_patientId(patientId.isEmpty() ? std::nullopt : std::optional<QString>(patientId))
    , m_scaffold(new PageScaffold(this))
{
    setObjectName(QStringLiteral("automationsScreen"));
    // Asked before the page is made, so the answers travel and are decoded meanwhile; they are read once the
    // page is whole (the event loop does not turn in between).
    QCoro::Task<QJsonObject> overview = readProvider(automationApiProvider).getAutomationsOverview();
    // Reads the scope and patient set in the initializer list, so the first request is already
    // filtered for the patient the screen was opened with.
    QCoro::Task<ObjectWithRecords> items = itemsRequest(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scaffold);
    m_scaffold->setHeader(buildHeader());
    // Loading before the content comes: the body is wrapped in its scroll area once, when it is first shown,
    // not once for every setting made on the way.
    m_scaffold->setLoading(LoadingState::cards(4));
    m_scaffold->setScrollable(true);
    m_scaffold->setStatus(PageStatus::loading);
    m_scaffold->setContent(buildBody());
    m_scaffold->setErrorMessage(loadError);
    // The refresh task ends at once; the two loads it starts go on by themselves and report
    // through their own handlers.
    m_scaffold->setOnRefresh([this]() -> QCoro::Task<> {
        load();
        co_return;
    });
    connect(m_scaffold, &PageScaffold::retryRequested, this, &AutomationsScreen::load);
    // Rights change what the cards and rows offer.
    connect(&readProvider(authProvider), &AuthNotifier::changed, this, [this] {
        rebuildPanel();
        redraw();
    });
    // Comes last because it ends in redraw(), which touches the widgets made by buildHeader() and
    // buildBody().
    showLoad(std::move(overview), std::move(items));
}

AutomationsScreen::~AutomationsScreen() = default;

// Asks the signed-in user at the moment of the call, so a change of rights counts from the next
// rebuild or repaint on.
bool AutomationsScreen::may(const QString& permission) const
{
    return hasTenantPermission(readProvider(authProvider).user(), permission);
}

QWidget* AutomationsScreen::buildHeader()
{
    auto* header = new PageHeader(QStringLiteral("Automações"));
    header->setSubtitle(
        QStringLiteral("Tudo que sai sozinho para o paciente: o que vai sair, o que saiu e o que não saiu."));
    m_refresh = new AppIconButton(AppIconKind::refresh, QStringLiteral("Atualizar"));
    m_refresh->setObjectName(QStringLiteral("automationsRefresh"));
    connect(m_refresh, &AppIconButton::clicked, this, &AutomationsScreen::load);
    header->setActions({ m_refresh });
    return header;
}

// The banner and cards share one panel so that redraw() can hide them together until an overview
// has been read. The list header, filters and list are siblings of that panel and do not depend on
// it.
QWidget* AutomationsScreen::buildBody()
{
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_panel = new QWidget(body);
    auto* panel = new QVBoxLayout(m_panel);
    panel->setContentsMargins(0, 0, 0, 24);
    panel->setSpacing(16);
    m_banner = new WhatsAppStatusBanner(m_panel);
    connect(m_banner, &WhatsAppStatusBanner::reconnectRequested, this,
        [this] { Q_EMIT navigationRequested(QStringLiteral("/configuracoes?tab=whatsapp")); });
    panel->addWidget(m_banner);
    m_cards = new QWidget(m_panel);
    m_grid = new QGridLayout(m_cards);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setSpacing(12);
    panel->addWidget(m_cards);
    column->addWidget(m_panel);
    column->addWidget(buildListHeader());
    column->addWidget(buildFilters());
    column->addSpacing(12);
    column->addWidget(buildList());
    column->addStretch(1);
    return body;
}

QWidget* AutomationsScreen::buildListHeader()
{
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 8);
    m_listTitle = new QLabel(header);
    m_listTitle->setObjectName(QStringLiteral("automationsListTitle"));
    m_listTitle->setTextFormat(Qt::PlainText);
    m_listTitle->setProperty("textRole", QStringLiteral("title"));
    row->addWidget(m_listTitle);
    row->addStretch(1);
    // Starts without segments; redraw() fills them in with the current scope marked.
    m_segments = new AppSegmentedBar({}, AppSegmentedBarOptions { .bottomSpacing = 0 }, header);
    m_segments->setObjectName(QStringLiteral("automationsScope"));
    row->addWidget(m_segments);
    return header;
}

AppChipSelect* AutomationsScreen::chip(const QString& label, const QString& key)
{
    auto* select = new AppChipSelect(label);
    select->setObjectName(key);
    select->setLabelWhenEmpty(true);
    return select;
}

// Builds the search field and three chips. Their handlers just store the choice and ask for the
// first page again; the redraw that follows writes the stored choices back into the chips.
QWidget* AutomationsScreen::buildFilters()
{
    m_filterBar = new FilterBar(QStringLiteral("Buscar"), QStringLiteral("Nome do paciente ou lead"));
    m_filterBar->setObjectName(QStringLiteral("automationsFilters"));
    m_filterBar->setAlwaysExpanded(true);
    m_filterBar->setClearFiltersEnabled(true);
    // Trimmed here, so spaces around a name are not sent and a search of spaces alone counts as no
    // search.
    const auto search = [this](const QString& text) {
        m_search = text.trimmed();
        loadItems();
    };
    // A pause the field has since moved past (cleared meanwhile) asks nothing.
    connect(m_filterBar, &FilterBar::searchRequested, this, [this, search](const QString& text) {
        if (text == m_filterBar->searchField()->text())
            search(text);
    });
    // Submitting skips the comparison above: the text handed over is searched as it is.
    connect(m_filterBar, &FilterBar::submitted, this, search);
    connect(m_filterBar, &FilterBar::clearRequested, this, [this] {
        m_filterBar->clearSearch();
        m_search.clear();
        loadItems();
    });
    connect(m_filterBar, &FilterBar::clearFiltersRequested, this, &AutomationsScreen::clearFilters);
    m_moduleChip = chip(QStringLiteral("Módulo"), QStringLiteral("filter-module"));
    m_moduleChip->setOptions(automationModuleOptions());
    connect(m_moduleChip, &AppChipSelect::valueChanged, this, [this](const QVariant& value) {
        m_module = optionText(value);
        // Module and type exclude each other. With a module set, choosing a type resets m_module,
        // and the redraw started by loadItems() empties the module chip; clearing a chip leaves
        // the other filter alone.
        if (m_module)
            m_flow.reset();
        loadItems();
    });
    m_flowChip = chip(QStringLiteral("Tipo"), QStringLiteral("filter-flow"));
    m_flowChip->setOptions(automationFlowOptions());
    connect(m_flowChip, &AppChipSelect::valueChanged, this, [this](const QVariant& value) {
        m_flow = optionText(value);
        if (m_flow)
            m_module.reset();
        loadItems();
    });
    // Gets no options here, unlike the other two: its statuses depend on the scope and are set in
    // redraw().
    m_statusChip = chip(QStringLiteral("Status"), QStringLiteral("filter-status"));
    connect(m_statusChip, &AppChipSelect::valueChanged, this, [this](const QVariant& value) {
        m_status = optionText(value);
        loadItems();
    });
    m_filterBar->setFilters({ m_moduleChip, m_flowChip, m_statusChip });
    return m_filterBar;
}

QWidget* AutomationsScreen::buildList()
{
    auto* section = new QWidget;
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 24);
    column->setSpacing(8);
    m_listError = new ErrorState(loadError, section);
    m_listError->setObjectName(QStringLiteral("automationsListError"));
    connect(m_listError, &ErrorState::retryRequested, this, [this] { loadItems(); });
    column->addWidget(m_listError);
    m_counter = new QLabel(section);
    m_counter->setObjectName(QStringLiteral("automationsCounter"));
    m_counter->setTextFormat(Qt::PlainText);
    m_counter->setProperty("textRole", QStringLiteral("caption"));
    column->addWidget(m_counter);
    // Both are callbacks, not values, so the tile asks for the right and the lock again when it
    // needs them. That is why runAction() can change m_busyItems and just repaint the viewport.
    const AutomationItemTile tile { [this] { return may(QStringLiteral("concierge.write")); },
        [this](const QString& id) { return m_busyItems.contains(id); } };
    m_list = new DataCardList(tile.content(), section);
    m_list->setObjectName(QStringLiteral("automationsList"));
    m_list->setFitsContent(true);
    // Every card is one title and one subtitle high: the view need not measure each of a long list.
    m_list->view()->setUniformItemSizes(true);
    new ListGroundFill(m_list->view()->viewport());
    m_list->setShowActions(true);
    connect(m_list, &DataCardList::actionTriggered, this, &AutomationsScreen::act);
    connect(m_list, &DataCardList::cardActivated, this, [this](const QJsonObject& item) {
        // An item whose patient has no id, such as one without a patient object, opens nothing.
        if (const auto id = jsonIdAsString(readMap(item, u"patient").value(u"id")))
            Q_EMIT navigationRequested(QStringLiteral("/pacientes/") + *id);
    });
    column->addWidget(m_list);
    m_more = makeOutlinedButton(QStringLiteral("Carregar mais"), section);
    m_more->setObjectName(QStringLiteral("automationsMore"));
    m_more->setIcon(themedIcon(u"expand_more", appColors().sage700));
    // The spinner takes the label's place: the button keeps its width.
    m_more->setMinimumWidth(m_more->sizeHint().width());
    m_moreSpinner = new BusySpinner(16, appColors().sage600, m_more);
    m_moreSpinner->setObjectName(QStringLiteral("automationsMoreSpinner"));
    m_moreSpinner->hide();
    auto* spinnerPlace = new QHBoxLayout(m_more);
    spinnerPlace->setContentsMargins(0, 0, 0, 0);
    spinnerPlace->addWidget(m_moreSpinner, 0, Qt::AlignCenter);
    connect(m_more, &QPushButton::clicked, this, [this] { loadItems(true); });
    column->addWidget(m_more, 0, Qt::AlignHCenter);
    // An empty place for the message that showEmptyState() makes on demand and replaces when its
    // wording changes.
    m_emptySlot = new QWidget(section);
    auto* slot = new QVBoxLayout(m_emptySlot);
    slot->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_emptySlot);
    return section;
}

// A snapshot of the filter fields. Both the first page and later pages are asked through it, so
// whatever changes a field must start again from page 1 or the pages would mix two filters.
AutomationFilter AutomationsScreen::filter() const
{
    return AutomationFilter { .scope = m_scope,
        .module = m_module,
        .flow = m_flow,
        .status = m_status,
        .patientId = m_patientId,
        .q = m_search };
}

// Reads everything again from the first page, with the filters kept; pages added by "Carregar
// mais" are replaced when the answer comes.
void AutomationsScreen::load()
{
    showLoad(readProvider(automationApiProvider).getAutomationsOverview(), itemsRequest(false));
}

// Takes requests already under way, so the constructor can start them before the widgets exist
// while load() makes them on the spot. The overview is put into loading first, so the redraw at
// the end of showItems() sees both loads and disables the refresh button.
void AutomationsScreen::showLoad(QCoro::Task<QJsonObject> overview, QCoro::Task<ObjectWithRecords> items)
{
    m_error.clear();
    loadInto(this, m_overview, std::move(overview), [this](std::exception_ptr error) { overviewLoaded(error); });
    showItems(std::move(items), false);
}

void AutomationsScreen::loadItems(bool append) { showItems(itemsRequest(append), append); }

QCoro::Task<ObjectWithRecords> AutomationsScreen::itemsRequest(bool append) const
{
    // With page 2 held, appending asks for page 3; without append it is page 1 whatever is held.
    const qint64 page = append ? m_rows.currentPage + 1 : 1;
    const AutomationFilter asked = filter();
    return readProvider(automationApiProvider).getAutomationsWithRecords(asked, page);
}

// Starts an items load and shows the waiting state at once. Appending turns on the spinner in the
// button; a first page clears the error instead, so rows still held come back into view while the
// answer is awaited.
void AutomationsScreen::showItems(QCoro::Task<ObjectWithRecords> items, bool append)
{
    if (append)
        m_loadingMore = true;
    else
        m_error.clear();
    // A newer load (another filter, a reload) takes the ticket: an older page is never appended.
    loadInto(this, m_items, std::move(items), [this, append](std::exception_ptr error) { itemsLoaded(error, append); });
    redraw();
}

void AutomationsScreen::overviewLoaded(std::exception_ptr error)
{
    // The same text serves the overview and the items, so a failure of either hides the rows and
    // shows the list's error.
    if (error)
        m_error = loadError;
    // A failed reload keeps the cards held, but not a lock put on them by a change that has since ended.
    if (!error || m_cardsLocked)
        rebuildPanel();
    redraw();
}

// Runs for first pages and appended ones alike. Rows are replaced or extended on success alone;
// after a failure m_rows keeps what it had, hidden behind the error.
void AutomationsScreen::itemsLoaded(std::exception_ptr error, bool append)
{
    m_loadingMore = false;
    // Locks waiting for a reload are lifted when a first page ends, even in failure, so an item
    // does not stay locked for good. An appended page leaves them, since it does not read the
    // earlier rows again.
    if (!append) {
        for (const QString& id : std::as_const(m_busyUntilReload))
            m_busyItems.remove(id);
        m_busyUntilReload.clear();
    }
    if (error)
        m_error = loadError;
    else {
        m_rows = applyAutomationPage(m_rows.rows, *m_items.value(), append);
        // Tells showList() to hand the rows to the view; without it the new page would stay in
        // m_rows unseen.
        m_rowsChanged = true;
    }
    redraw();
}

// Replaces the cards with new ones made from the overview held, the current rights and m_busy.
// Before a first overview there is nothing to build from, so a change of rights then has no effect
// here.
void AutomationsScreen::rebuildPanel()
{
    if (!m_overview.hasValue())
        return;
    const QJsonObject& overview = *m_overview.value();
    m_banner->setStatus(readMap(overview, u"whatsapp"), readMap(overview, u"stuck"), readMap(overview, u"flow_labels"));
    // Must come before the old cards are hidden, since a hidden widget loses the keyboard and its
    // name could no longer be noted.
    noteFocusedCardControl(m_cards, m_focusedControl);
    // A card may be the sender of the change that rebuilds the panel: it goes once its signal has returned.
    while (QLayoutItem* item = m_grid->takeAt(0)) {
        QWidget* card = item->widget();
        card->hide();
        // Deletion waits for the event loop, so the card is detached now: otherwise findChild() in
        // giveFocusBack() could return a control of an old card that bears the same name.
        card->setParent(nullptr);
        card->deleteLater();
        delete item;
    }
    const AutomationFlowCardRights rights { may(QStringLiteral("concierge.write")), may(QStringLiteral("agenda.write")),
        m_busy };
    // Records how these cards were built, which can differ from m_busy once the change has ended;
    // overviewLoaded() uses it to decide whether a failed reload still needs a rebuild.
    m_cardsLocked = m_busy;
    for (const QJsonObject& flow : readList(overview, u"flows")) {
        auto* card = new AutomationFlowCard(flow, rights, m_cards);
        connect(card, &AutomationFlowCard::toggleRequested, this, &AutomationsScreen::toggleFlow);
        connect(card, &AutomationFlowCard::toggleRuleRequested, this, &AutomationsScreen::toggleRule);
        connect(card, &AutomationFlowCard::coverageRequested, this, &AutomationsScreen::showCoverage);
        connect(card, &AutomationFlowCard::filterRequested, this, &AutomationsScreen::filterByFlow);
        connect(card, &AutomationFlowCard::reviewLinkRequested, this, &AutomationsScreen::editReviewLink);
        // The position is provisional; placeCards() takes the cards out again and lays them out in
        // order.
        m_grid->addWidget(card);
    }
    // Zero stands for not laid out yet. Without it placeCards() would return early when the column
    // count is the same as before the rebuild.
    m_columns = 0;
    placeCards();
    // Runs after the cards are in the grid. If they were built locked, the card takes the
    // keyboard, and the next rebuild gives it to the control.
    giveFocusBack(m_cards, m_focusedControl);
}

// Lays the cards out row by row and does nothing while the column count stays the same, so a drag
// of the window edge does not move them at each step.
void AutomationsScreen::placeCards()
{
    // The screen's own width less the page's side padding: the grid's width lags behind a resize.
    const QMargins padding = PageScaffold::paddingOf(this);
    const int columns
        = automationCardColumns(width() - padding.left() - padding.right(), AppBreakpoints::isCompact(this));
    if (columns == m_columns)
        return;
    m_columns = columns;
    QList<QWidget*> cards;
    // Taking an item out removes just its layout entry: the card stays a child of m_cards, and the
    // entry is then ours to delete.
    while (QLayoutItem* item = m_grid->takeAt(0)) {
        cards.append(item->widget());
        delete item;
    }
    // A grid does not forget columns it once had. Going from three columns to two, the third would
    // keep its stretch and hold a share of the width.
    for (int c = 0; c < m_grid->columnCount(); ++c)
        m_grid->setColumnStretch(c, 0);
    // With 3 columns, the card at index 5 goes to row 1, column 2.
    for (int i = 0; i < cards.size(); ++i)
        m_grid->addWidget(cards.at(i), i / columns, i % columns);
    for (int c = 0; c < columns; ++c)
        m_grid->setColumnStretch(c, 1);
}

void AutomationsScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeCards();
}

// Sets the visible state from the fields and may be called at any time after construction. It
// starts no load, so the handlers that end in it do not set off another round.
void AutomationsScreen::redraw()
{
    const bool firstLoad = !m_overview.hasValue();
    // Off while either load runs, so the button comes back when both have ended.
    m_refresh->setEnabled(!m_overview.isLoading() && !m_items.isLoading());
    // The page as a whole shows loading or an error just until an overview is held. Later failures
    // appear in the list's own error, with the cards still in place.
    if (firstLoad)
        m_scaffold->setStatus(m_overview.status() == LoadStatus::failed ? PageStatus::error : PageStatus::loading);
    else
        m_scaffold->setStatus(PageStatus::data);
    m_panel->setVisible(!firstLoad);
    const bool history = m_scope == u"history";
    m_listTitle->setText(history ? QStringLiteral("Histórico") : QStringLiteral("Em andamento"));
    m_segments->setItems({ AppSegmentedItem { QStringLiteral("Em andamento"), !history,
                               [this] { setScope(QStringLiteral("running")); }, AppIconKind::play },
        AppSegmentedItem { QStringLiteral("Histórico"), history, [this] { setScope(QStringLiteral("history")); },
            AppIconKind::history } });
    // Set before the value below, so the chosen status meets the options of the scope now shown.
    m_statusChip->setOptions(automationStatusOptions(m_scope));
    // Setting a chip's value by code would otherwise reach its valueChanged handler, which loads
    // the items and redraws again. The blocks last until this function returns.
    const QSignalBlocker moduleBlock(m_moduleChip);
    const QSignalBlocker flowBlock(m_flowChip);
    const QSignalBlocker statusBlock(m_statusChip);
    m_moduleChip->setValue(optionValue(m_module));
    m_flowChip->setValue(optionValue(m_flow));
    m_statusChip->setValue(optionValue(m_status));
    m_filterBar->setHasActiveFilters(hasActiveFilters());
    showList();
}

// Shows one of three things: the error, the rows with their counter, or the empty message. An
// error wins over rows still held, and while the first items are on their way none of them shows.
void AutomationsScreen::showList()
{
    const bool failed = !m_error.isEmpty();
    const bool hasRows = !m_rows.rows.isEmpty();
    m_listError->setVisible(failed);
    m_counter->setVisible(!failed && hasRows);
    m_list->setVisible(!failed && hasRows);
    m_more->setVisible(!failed && hasRows && m_rows.hasMore());
    // While a first page of new filters is on its way the next page would follow the rows of the old ones.
    m_more->setEnabled(!m_loadingMore && !m_items.isLoading());
    m_more->setText(m_loadingMore ? QString() : QStringLiteral("Carregar mais"));
    m_more->setIcon(m_loadingMore ? QIcon() : themedIcon(u"expand_more", appColors().sage700));
    m_moreSpinner->setVisible(m_loadingMore);
    // The count comes from the total and not from the rows held so far, with the singular for
    // exactly 1: "0 registros", "1 registro", "2 registros".
    m_counter->setText(QString::number(m_rows.total) + u' '
        + (m_rows.total == 1 ? QStringLiteral("registro") : QStringLiteral("registros")));
    // Other redraws (the overview, a filter asked) leave a long list's model alone.
    if (m_rowsChanged) {
        m_rowsChanged = false;
        m_list->setRecords(m_rows.rows);
    }
    // Nothing listed yet is not an empty list while the first items are still on their way.
    const bool firstItemsPending = !m_items.hasValue() && m_items.isLoading();
    showEmptyState(!failed && !hasRows && !firstItemsPending);
}

// Keeps the message widget while its wording still fits, because redraws are frequent, and makes a
// new one otherwise.
void AutomationsScreen::showEmptyState(bool shown)
{
    m_emptySlot->setVisible(shown);
    const bool history = m_scope == u"history";
    const QString title = hasActiveFilters() ? QStringLiteral("Nada com esses filtros")
        : history                            ? QStringLiteral("Nenhum envio registrado ainda")
                                             : QStringLiteral("Nenhuma automação em andamento");
    // The title alone would not do: with filters active it is the same in both scopes, while the
    // icon differs. The scope is therefore kept as a property and compared too.
    if (m_empty && m_empty->title() == title && m_empty->property("history").toBool() == history)
        return;
    delete m_empty;
    const QString message = hasActiveFilters() ? QStringLiteral("Ajuste o módulo, o tipo, o status ou a busca.")
        : history ? QStringLiteral("Cada mensagem que sair (ou não sair) por uma automação fica registrada aqui, com o "
                                   "motivo.")
                  : QStringLiteral("Quando uma automação estiver esperando para sair ou aguardando resposta, ela "
                                   "aparece aqui.");
    m_empty = new EmptyState(title, message, PageStateIconKind::inbox, m_emptySlot);
    m_empty->setObjectName(QStringLiteral("automationsEmpty"));
    m_empty->setProperty("history", history);
    m_empty->setIconName(history ? QStringLiteral("history") : QStringLiteral("hourglass"));
    m_emptySlot->layout()->addWidget(m_empty);
}

// The patient the screen was opened with counts as a filter, so the clear button is offered even
// when no chip or search is set.
bool AutomationsScreen::hasActiveFilters() const
{
    return m_module || m_flow || m_status || m_patientId || !m_search.isEmpty();
}

// Choosing the scope already shown asks nothing. The module, type, patient and search carry over
// to the other list.
void AutomationsScreen::setScope(const QString& scope)
{
    if (scope == m_scope)
        return;
    m_scope = scope;
    // The statuses of the two lists differ.
    m_status.reset();
    loadItems();
}

// Called from a card. It drops the module by the same rule as the type chip, but keeps the status
// and the search, so the list may come out narrower than the flow alone. The redraw puts the type
// into its chip.
void AutomationsScreen::filterByFlow(const QString& flow)
{
    m_module.reset();
    m_flow = flow;
    loadItems();
}

// The one place that drops the patient the screen was opened with; from here on the list covers
// all patients. The chips follow in the redraw, and all fields are reset before a single request
// is made.
void AutomationsScreen::clearFilters()
{
    m_filterBar->clearSearch();
    m_module.reset();
    m_flow.reset();
    m_status.reset();
    m_patientId.reset();
    m_search.clear();
    loadItems();
}

// Shared end of the two card switches. The caller has already made the request; this locks all
// cards, waits and reports. If the screen is destroyed meanwhile, neither handler runs, so both
// may use its members.
void AutomationsScreen::changed(QCoro::Task<> change, QString attempt, QString done, QString failed)
{
    m_busy = true;
    rebuildPanel();
    whileAlive(
        this, std::move(change),
        [this, done] {
            // Cleared before the reload, so the cards built from its answer are unlocked. Until
            // then the old ones stay locked, which keeps a second switch from acting on a state
            // about to be replaced.
            m_busy = false;
            AppNotice::show(this, done);
            load();
        },
        [this, attempt, failed](std::exception_ptr error) {
            // Comes before the rebuild below, which reads it: in the other order a refused change
            // would leave the cards locked.
            m_busy = false;
            m_changeWrites.failed(attempt, error);
            AppNotice::show(this, refusedOrUnconfirmed(error, failed));
            // A lost answer may hide a change that was made: the cards read again show what is stored.
            if (isOutcomeUnknown(error))
                load();
            else
                rebuildPanel();
        });
}

// Switches a whole flow. The attempt names both the flow and the direction, such as
// "flow:avaliacao:on", so switching on and switching off are tracked as two different writes.
void AutomationsScreen::toggleFlow(const QString& flow, bool enabled)
{
    const QString attempt = QStringLiteral("flow:%1:%2").arg(flow, enabled ? u"on" : u"off");
    // Optional so that the request can be made inside the block and outlive it; the guard is gone
    // before changed() starts to wait.
    std::optional<QCoro::Task<>> change;
    {
        const WriteActionGuard keys(m_changeWrites.begin(attempt));
        change.emplace(readProvider(automationApiProvider).toggleAutomationFlow(flow, enabled));
    }
    changed(std::move(*change), attempt,
        enabled ? QStringLiteral("Automação ligada.") : QStringLiteral("Automação desligada."),
        QStringLiteral("Não foi possível alterar a automação."));
}

// Switches a single reminder rule, which goes through the agenda service and not the automation
// one. The "rule:" prefix keeps its attempts apart from those of a flow with the same id.
void AutomationsScreen::toggleRule(const QString& ruleId, bool active)
{
    const QJsonObject body { { "is_active", active } };
    const QString attempt = QStringLiteral("rule:%1:%2").arg(ruleId, active ? u"on" : u"off");
    std::optional<QCoro::Task<QJsonObject>> update;
    {
        const WriteActionGuard keys(m_changeWrites.begin(attempt));
        update.emplace(readProvider(agendaApiProvider).updateReminderRule(ruleId, body));
    }
    // Adapts the type: changed() takes a task without a result, and the object returned is not
    // needed because the cards are read again. The inner task is a parameter, so the coroutine
    // owns it; a capture would die with the temporary lambda.
    changed([](QCoro::Task<QJsonObject> writing) -> QCoro::Task<> { co_await std::move(writing); }(std::move(*update)),
        attempt, active ? QStringLiteral("Lembrete ligado.") : QStringLiteral("Lembrete desligado."),
        QStringLiteral("Não foi possível alterar o lembrete."));
}

void AutomationsScreen::editReviewLink(const QString& current)
{
    // The dialog writes the link itself and stays open on a refused write; a saved link reloads the cards, and
    // so does one left after a lost answer (the link may be stored).
    whileAlive(this, showReviewLinkDialog(this, current), [this](const ReviewLinkEnd& shown) {
        // Covers a closed dialog and an unchanged link: nothing was written, so there is nothing
        // to read again.
        if (shown.end == FormDialogEnd::left)
            return;
        if (shown.end == FormDialogEnd::saved)
            AppNotice::show(this,
                shown.link.isEmpty() ? QStringLiteral("Link do Google removido.")
                                     : QStringLiteral("Link do Google salvo."));
        load();
    });
}

void AutomationsScreen::showCoverage()
{
    // Tomorrow on the clinic's clock: the day the reminder rules are sending for now.
    const QDate day
        = readProvider(clinicClockProvider).at(readProvider(clinicClockProvider).currentInstant().addDays(1)).date();
    whileAlive(this, showReminderCoverageDialog(QPointer<QWidget>(this), day), [] {});
}

// Entry for a row's action buttons. Stopping asks first; any other action runs straight away.
void AutomationsScreen::act(const QJsonObject& item, const QString& action)
{
    const QString id = readText(item, u"id");
    if (action != u"stop") {
        runAction(id, action);
        return;
    }
    ConfirmOptions question { QStringLiteral("Interromper automação"), stopAutomationQuestion(item),
        QStringLiteral("Interromper"), QStringLiteral("Cancelar") };
    // The id and action are captured by value, because the arguments belong to the caller and may
    // be gone when the question is answered. A "no" leaves the item unlocked, as the lock is set
    // in runAction().
    whileAlive(this, confirmAction(this, question), [this, id, action](bool confirmed) {
        if (confirmed)
            runAction(id, action);
    });
}

// Runs an action on one item and locks that item alone, so others can be acted on meanwhile. The
// lock ends at once on a refusal, and otherwise when the next first page has been read or has
// failed.
void AutomationsScreen::runAction(const QString& id, const QString& action)
{
    m_busyItems.insert(id);
    // The rows themselves have not changed, so a repaint is enough: the tile asks m_busyItems
    // again.
    m_list->view()->viewport()->update();
    const QString done = action == u"pause" ? QStringLiteral("Automação pausada.")
        : action == u"resume"               ? QStringLiteral("Automação retomada.")
                                            : QStringLiteral("Automação interrompida.");
    // Used on a refusal alone. The other endings leave the id in m_busyItems and let itemsLoaded()
    // take it out.
    const auto finish = [this, id] {
        m_busyItems.remove(id);
        m_list->view()->viewport()->update();
    };
    // Item and action together, such as "12/pause", so pausing and resuming the same item are
    // separate attempts.
    const QString attempt = id + u'/' + action;
    std::optional<QCoro::Task<>> running;
    {
        const WriteActionGuard keys(m_actionWrites.begin(attempt));
        running.emplace(readProvider(automationApiProvider).runAutomationAction(id, action));
    }
    whileAlive(
        this, std::move(*running),
        [this, id, done] {
            AppNotice::show(this, done);
            // The item's actions stay off until the rows read again show what the action left.
            m_busyUntilReload.insert(id);
            // Must follow the insert above: itemsLoaded() frees the ids it finds in
            // m_busyUntilReload, and an id added too late would wait for another reload.
            load();
        },
        [this, id, attempt, finish](std::exception_ptr error) {
            m_actionWrites.failed(attempt, error);
            AppNotice::show(this, refusedOrUnconfirmed(error, QStringLiteral("Não foi possível aplicar a ação.")));
            // A definite refusal left the item as it was, so its actions come back without reading
            // the list again.
            if (!isOutcomeUnknown(error)) {
                finish();
                return;
            }
            // The action may have run: the item stays locked until the rows read again tell.
            m_busyUntilReload.insert(id);
            load();
        });
}

} // namespace oravela
