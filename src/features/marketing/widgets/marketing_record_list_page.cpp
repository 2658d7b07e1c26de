/*
 * Keeps a page of records in step with its load, its filter and the user's rights. Loads, filter
 * changes and new rights update m_state, m_filter or the rights flags and then call redraw(),
 * which filters the records, brings the header and the page status up to date and hands the result
 * to the cards. The header and the empty state remember what they last showed, so frequent redraws
 * rebuild them only on a difference. The cards read the rest through the functions of
 * cardContent(), so a switch in flight or a new width class needs just a refresh() of the cards.
 */
#include "features/marketing/widgets/marketing_record_list_page.h"

#include "core/api/request_owner.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/theme/app_breakpoints.h"
#include "core/widgets/buttons/app_create_button.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/count_badge.h"
#include "core/widgets/foundation/clipboard.h"
#include "core/widgets/navigation/filter_bar.h"
#include "core/widgets/navigation/filter_bar_search_field.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/page/loading_state.h"
#include "core/widgets/page/page_header.h"
#include "core/widgets/page/page_scaffold.h"
#include "core/widgets/select/app_chip_select.h"
#include "features/marketing/widgets/marketing_record_cards.h"

#include <QLayout>
#include <QMenu>
#include <QVBoxLayout>

namespace oravela {

namespace {

// A record without a usable id gives an empty string, which changeStatus() takes as a reason to
// send nothing.
QString marketingListRecordId(const QJsonObject& record)
{
    return jsonIdAsString(record.value(u"id")).value_or(QString());
}

BadgeTone marketingStatusTone(const QJsonObject& record)
{
    const QString status = readText(record, u"status");
    if (status == u"published")
        return BadgeTone::success;
    if (status == u"archived")
        return BadgeTone::neutral;
    // A draft or a status this page does not know both end up here, so a new status still gets a
    // badge.
    return BadgeTone::gold;
}

} // namespace

// The order counts: the closing redraw() uses the filter bar, the scaffold with its header and the
// cards, so all of them must exist by then. The constructor itself starts no load.
MarketingRecordListPage::MarketingRecordListPage(
    MarketingListPageSetup setup, MarketingListPageHooks hooks, QWidget* parent)
    : QWidget(parent)
    , m_setup(std::move(setup))
    , m_hooks(std::move(hooks))
{
    setObjectName(m_setup.name);
    m_filter.searchKeys = m_setup.searchKeys;
    m_filter.labels = m_setup.labels;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scaffold = new PageScaffold(this);
    m_scaffold->setObjectName(m_setup.name + QStringLiteral("Scaffold"));
    layout->addWidget(m_scaffold);
    auto* header = new PageHeader(m_setup.title);
    header->setSubtitle(m_setup.subtitle);
    m_scaffold->setHeader(header);
    m_scaffold->setToolbar(buildFilters());
    // The content functions capture this page, so the cards must not be used after it is gone.
    m_cards = new MarketingRecordCards(cardContent());
    m_cards->setObjectName(m_setup.name + QStringLiteral("Cards"));
    // Until rights say otherwise a card does not react (no hover, no Enter into the builder).
    m_cards->setActivatable(m_canChange);
    placeMarketingCards(m_scaffold, m_cards, [this] { load(); });
    // The rights are checked again when the card is activated, while the switch and open requests
    // are passed on unchanged.
    connect(m_cards, &MarketingRecordCards::activated, this, [this](const QJsonObject& record) {
        if (m_canChange)
            Q_EMIT recordActivated(record);
    });
    connect(m_cards, &MarketingRecordCards::toggleRequested, this, &MarketingRecordListPage::toggleRequested);
    connect(m_cards, &MarketingRecordCards::openRequested, this, &MarketingRecordListPage::openRequested);
    connect(m_cards, &MarketingRecordCards::menuRequested, this, &MarketingRecordListPage::showMenu);
    redraw();
}

MarketingRecordListPage::~MarketingRecordListPage() = default;

QWidget* MarketingRecordListPage::buildFilters()
{
    m_filterBar = new FilterBar(QStringLiteral("Buscar"), m_setup.searchHint);
    m_filterBar->setObjectName(m_setup.name + QStringLiteral("Filters"));
    m_filterBar->setClearFiltersEnabled(true);
    m_statusChip = new AppChipSelect(m_setup.statusLabel);
    m_statusChip->setObjectName(m_setup.name + QStringLiteral("StatusFilter"));
    // The null value stands for "all statuses". It comes first and is selected below, matching a
    // filter whose status starts out unset.
    QList<AppSelectOption> options { { QVariant(), m_setup.allStatusesLabel } };
    for (const auto& [value, label] : m_setup.statusOptions)
        options.append({ value, label });
    m_statusChip->setOptions(options);
    m_statusChip->setValue(QVariant());
    // Connected only after the options and the first value are set: a signal from either would run
    // redraw() while m_cards is still null.
    connect(m_statusChip, &AppChipSelect::valueChanged, this, [this](const QVariant& value) {
        // A null value removes the status condition; picking "published" keeps just the records
        // that the filter matches to it.
        m_filter.status = value.isNull() ? std::nullopt : std::optional(value.toString());
        redraw();
    });
    m_filterBar->setFilters({ m_statusChip });
    connect(m_filterBar, &FilterBar::searchTextChanged, this, [this](const QString& text) {
        // Blanks around the text do not count: " ana " searches for "ana", and a text of spaces
        // alone is the same as no search.
        m_filter.search = text.trimmed();
        redraw();
    });
    // Clears the text but leaves the status chosen. The filter's own copy is emptied here too, so
    // the redraw is right whether or not clearSearch() emits searchTextChanged.
    connect(m_filterBar, &FilterBar::clearRequested, this, [this] {
        m_filterBar->clearSearch();
        m_filter.search.clear();
        redraw();
    });
    connect(m_filterBar, &FilterBar::clearFiltersRequested, this, &MarketingRecordListPage::clearFilters);
    return m_filterBar;
}

// The functions read the page's members each time they are called, not when they are made. Rights,
// toggles and width can therefore change later without building the content again, as long as the
// cards are told to draw. Hooks the owner left unset are checked for, since calling an empty
// std::function throws.
MarketingCardContent MarketingRecordListPage::cardContent()
{
    MarketingCardContent content;
    content.leadingIcon = [this] { return isCompact() ? QString() : m_setup.cardIcon; };
    content.title = [](const QJsonObject& record) { return readText(record, u"name"); };
    content.subtitle = [this](const QJsonObject& record) {
        return m_hooks.subtitle ? m_hooks.subtitle(record, isCompact()) : QString();
    };
    content.badge = [this](const QJsonObject& record) -> std::optional<MarketingCardBadge> {
        // The compact card has no badge; the subtitle hook is told about the compact form and can
        // word its text accordingly.
        if (isCompact())
            return std::nullopt;
        return MarketingCardBadge { marketingStatusLabel(record, m_setup.labels), marketingStatusTone(record) };
    };
    content.toggle = [this](const QJsonObject& record) -> std::optional<MarketingCardSwitch> {
        // Without the right to change there is no switch at all, whatever the hook would answer.
        if (!m_canChange || !m_hooks.toggle)
            return std::nullopt;
        std::optional<MarketingCardSwitch> toggle = m_hooks.toggle(record);
        // The page tracks the requests in flight, so its answer replaces any busy value the hook
        // has set.
        if (toggle)
            toggle->busy = m_state.isToggling(marketingListRecordId(record));
        return toggle;
    };
    content.mayBeBusy = [this] { return m_state.isTogglingAny(); };
    content.open = [this](const QJsonObject& record) -> std::optional<MarketingCardOpen> {
        return m_hooks.open ? m_hooks.open(record, isCompact()) : std::nullopt;
    };
    content.menu = [this](const QJsonObject& record) { return m_hooks.menu && m_hooks.menu(record); };
    return content;
}

// Worked out on each call. m_shownCompact only remembers the class last drawn and must not be used
// in its place.
bool MarketingRecordListPage::isCompact() const { return AppBreakpoints::isCompact(this); }

// canWrite decides on the create buttons in the header and the empty state, canChange on the card
// click and the switch. The early return spares a full redraw when the owner repeats the same
// rights.
void MarketingRecordListPage::setRights(bool canWrite, bool canChange)
{
    if (canWrite == m_canWrite && canChange == m_canChange)
        return;
    m_canWrite = canWrite;
    m_canChange = canChange;
    m_cards->setActivatable(canChange);
    redraw();
}

// Changes the existing buttons in place, without a redraw. Buttons made later pick up m_busy in
// makeCreateButton(), and the null check skips those already destroyed with an old header or empty
// state.
void MarketingRecordListPage::setBusy(bool busy)
{
    m_busy = busy;
    for (const QPointer<AppCreateButton>& create : std::as_const(m_createButtons)) {
        if (create)
            create->setEnabled(!busy);
    }
}

// Used for both the header and the empty state, so two buttons can be alive at once and setBusy()
// must reach both.
AppCreateButton* MarketingRecordListPage::makeCreateButton()
{
    auto* create = new AppCreateButton(m_setup.createLabel, AppIconKind::add);
    create->setEnabled(!m_busy);
    connect(create, &AppCreateButton::clicked, this, &MarketingRecordListPage::createRequested);
    // Entries of destroyed buttons have turned null; dropping them here keeps the list from
    // growing with every rebuild.
    m_createButtons.removeAll(nullptr);
    m_createButtons.append(create);
    return create;
}

// Does one of three things: nothing when count, right and loading are as shown, new texts when the
// right is the same, or a full build. Going from 12 to 3 shown records only changes the label;
// gaining canWrite adds a button and so builds everything again. The first call finds no
// m_shownHeader and builds.
void MarketingRecordListPage::rebuildHeader(int shown)
{
    const HeaderShown now { shown, m_canWrite, m_state.load().isLoading() };
    if (m_shownHeader == now)
        return;
    // A new count or load only changes texts: building the header again lays it out and paints it anew.
    if (m_shownHeader && m_shownHeader->canWrite == now.canWrite && m_count && m_refresh) {
        m_shownHeader = now;
        m_count->setLabel(CountBadge::countLabel(shown, m_setup.countSingular, m_setup.countPlural));
        settleHeaderLayouts();
        m_refresh->setEnabled(!now.loading);
        return;
    }
    m_shownHeader = now;
    QList<QWidget*> actions;
    m_count = new CountBadge(shown, m_setup.countSingular, m_setup.countPlural, BadgeTone::sage);
    actions.append(m_count);
    if (m_canWrite) {
        AppCreateButton* create = makeCreateButton();
        create->setObjectName(m_setup.name + QStringLiteral("Create"));
        actions.append(create);
    }
    m_refresh = new AppIconButton(AppIconKind::refresh, QStringLiteral("Atualizar"));
    m_refresh->setObjectName(m_setup.name + QStringLiteral("Refresh"));
    m_refresh->setEnabled(!now.loading);
    connect(m_refresh, &AppIconButton::clicked, this, &MarketingRecordListPage::load);
    actions.append(m_refresh);
    // The cast holds because the constructor sets a PageHeader; another kind of header there would
    // break it.
    static_cast<PageHeader*>(m_scaffold->header())->setActions(actions);
}

// A count of another width is laid out before the next frame: left to the posted layout request, the header
// would move its actions after that frame is painted and paint again.
void MarketingRecordListPage::settleHeaderLayouts()
{
    const QWidget* header = m_scaffold->header();
    // Goes from the count's own box outwards, so an outer layout is activated after the ones
    // inside it have settled. It stops at the header, which leaves the page around it alone.
    for (QWidget* box = m_count->parentWidget(); box; box = box->parentWidget()) {
        if (QLayout* layout = box->layout())
            layout->activate();
        if (box == header)
            break;
    }
}

// Tells an empty list from one the filter has emptied. With no records, a writer gets the
// invitation and a create button, and others get the read-only message. With 40 records and no
// match, the text points to the search and filters. Only these two facts are compared, so typing
// on through searches without a match builds nothing new.
void MarketingRecordListPage::rebuildEmptyState()
{
    const bool none = !m_state.hasRecords();
    const std::pair<bool, bool> now { none, m_canWrite };
    if (m_shownEmpty == now)
        return;
    m_shownEmpty = now;
    QString message = QStringLiteral("Ajuste a busca ou os filtros aplicados.");
    if (none)
        message = m_canWrite ? m_setup.emptyMessageNone : m_setup.emptyMessageReadOnly;
    auto* empty = new EmptyState(none ? m_setup.emptyTitleNone : m_setup.emptyTitleFiltered, message);
    empty->setObjectName(m_setup.name + QStringLiteral("Empty"));
    empty->setIconName(m_setup.emptyIcon);
    if (none && m_canWrite)
        empty->setAction(makeCreateButton());
    m_scaffold->setEmptyState(empty);
}

// Each load takes a ticket before the request goes out, and both answers hand it back to m_state.
// An answer whose ticket is refused changes nothing and draws nothing, so loads may overlap.
void MarketingRecordListPage::load()
{
    const RequestOwnerGuard owner(this);
    const auto ticket = m_state.beginLoad();
    whileAlive(
        this, m_setup.fetch(),
        [this, ticket](JsonList records) {
            if (!m_state.takeLoad(ticket, std::move(records)))
                return;
            // The order refers to positions in the old list. The size check in filteredRecords()
            // would miss 20 records replaced by 20 others, so it has to be dropped here.
            m_order.reset();
            redraw();
        },
        [this, ticket](std::exception_ptr) {
            // The text shown is the page's own loadError; the exception's details are not used.
            if (m_state.failLoad(ticket, m_setup.loadError))
                redraw();
        });
    // Shows the load as running without waiting for the answer, which also disables the refresh
    // button.
    redraw();
}

// Const for callers, yet it fills the mutable m_order on first use. A status change leaves the
// order in place, since it neither adds nor moves records.
JsonList MarketingRecordListPage::filteredRecords() const
{
    // Dates are read once per load: typing in the search filters the same order again.
    if (!m_order || m_order->size() != std::size_t(m_state.records().size()))
        m_order = marketingNewestFirst(m_state.records());
    return filteredMarketingRecords(m_state.records(), m_filter, *m_order);
}

void MarketingRecordListPage::clearFilters()
{
    m_filterBar->clearSearch();
    m_filter.search.clear();
    // Emptied before the chip is set: if setValue() emits valueChanged, the redraw it causes
    // already sees a clear filter. The last redraw covers the case where it does not.
    m_filter.status.reset();
    m_statusChip->setValue(QVariant());
    redraw();
}

// Safe to call after any change of state, and the one place that hands records to the cards. The
// empty state and the error text are put in place before setStatus() switches to them.
void MarketingRecordListPage::redraw()
{
    const JsonList shown = filteredRecords();
    m_filterBar->setHasActiveFilters(m_filter.isActive());
    // The count is of what the filter keeps: one pass over the records serves both.
    rebuildHeader(int(shown.size()));
    // A failed reload shows the error, with its retry, in place of the list it could not renew.
    const bool failed = m_state.load().status() == LoadStatus::failed;
    const PageStatus status = failed ? PageStatus::error : pageStatusOf(m_state.load(), shown.isEmpty());
    // Made only when it shows: setting one lays the page's body out again.
    if (status == PageStatus::empty)
        rebuildEmptyState();
    if (failed)
        m_scaffold->setErrorMessage(m_state.load().error());
    m_scaffold->setStatus(status);
    m_cards->setRecords(shown);
}

// Does nothing for a record without an id or with a change already in flight. Otherwise the id
// stays marked from beginToggle() until one of the two answers calls endToggle(); a new way out
// must release it too, or the switch stays busy.
void MarketingRecordListPage::changeStatus(const QJsonObject& record, const QString& status,
    std::function<QCoro::Task<QJsonObject>(QString id)> change, const QString& done, const QString& failurePrefix)
{
    const QString id = marketingListRecordId(record);
    if (id.isEmpty() || !m_state.beginToggle(id))
        return;
    // Shows the switch as busy. The status has not changed yet, so the records need no new
    // filtering.
    m_cards->refresh();
    whileAlive(
        this, change(id),
        [this, id, status, done](const QJsonObject&) {
            // Stores the status that was asked for; the body of the answer is not read.
            m_state.confirmStatus(id, status);
            m_state.endToggle(id);
            // A full redraw, since the new status can take the record out of view: with the filter
            // on "published", an archived card leaves the list and the count drops.
            redraw();
            AppNotice::show(this, done);
        },
        [this, id, failurePrefix](std::exception_ptr error) {
            // The status was never touched locally, so releasing the toggle is enough to show the
            // old one again.
            m_state.endToggle(id);
            redraw();
            // The change may have been stored: the list asks the service again.
            if (isOutcomeUnknown(error))
                load();
            AppNotice::show(this, errorNotice(failurePrefix, error));
        });
}

void MarketingRecordListPage::copyRecordJson(const QJsonObject& record, const QString& done)
{
    if (copyToClipboard(marketingRecordJson(record), this))
        AppNotice::show(this, done);
}

// `at` is a global position, as QMenu::popup() expects. The menu is filled anew on each call, so
// its entries match the record and width of that moment.
void MarketingRecordListPage::showMenu(const QJsonObject& record, QPoint at)
{
    if (!m_hooks.fillMenu)
        return;
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    m_hooks.fillMenu(*menu, record, isCompact());
    if (menu->isEmpty()) {
        // A menu that is never shown is never closed, so WA_DeleteOnClose would not free it.
        menu->deleteLater();
        return;
    }
    menu->popup(at);
}

// Resizing within one width class costs nothing here. The first event always refreshes, because
// m_shownCompact is still unset. The records stay the same, so the cards only need drawing again.
void MarketingRecordListPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const bool compact = isCompact();
    if (m_shownCompact != compact) {
        m_shownCompact = compact;
        m_cards->refresh();
    }
}

} // namespace oravela

#include "moc_marketing_record_list_page.cpp"
