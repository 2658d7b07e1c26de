/*
 * Puts the agenda page together and keeps it in step with one AgendaPageState. The header,
 * toolbar, filters and content call the state, the state announces a change, and redraw brings the
 * parts up to date from it. Opening, creating and blocking appointments, batches and the waiting
 * list are left to flow objects that reach the page through the context made here. What the screen
 * does not do itself, such as navigation and the report, leaves as signals. Construction builds
 * and connects everything first; bootstrap then starts the state and opens what the route asked
 * for.
 */
#include "features/agenda/screens/agenda_screen.h"

#include "core/api/agenda/agenda_api.h"
#include "core/api/error_texts.h"
#include "core/pdf/pdf_file_actions.h"
#include "core/state/app_lifecycle.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_breakpoints.h"
#include "core/theme/app_colors.h"
#include "core/time/app_clock.h"
#include "core/time/clinic_clock.h"
#include "core/utils/after_next_frame.h"
#include "core/widgets/buttons/app_action_chip.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/buttons/app_settings_button.h"
#include "core/widgets/data/count_badge.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/navigation/filter_bar_search_field.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/page_header.h"
#include "core/widgets/page/page_scaffold.h"
#include "core/widgets/page/page_scroll_area.h"
#include "core/widgets/page/page_status.h"
#include "core/widgets/page/scroll_away_header.h"
#include "core/widgets/select/app_chip_select.h"
#include "features/agenda/actions/agenda_appointment_actions.h"
#include "features/agenda/batch/batch_progress_bar.h"
#include "features/agenda/batch/batch_runner.h"
#include "features/agenda/models/agenda_filter_options.h"
#include "features/agenda/models/agenda_grouping.h"
#include "features/agenda/models/agenda_status.h"
#include "features/agenda/models/day_grid_rows.h"
#include "features/agenda/screens/agenda_block_actions.h"
#include "features/agenda/screens/agenda_creation_flow.h"
#include "features/agenda/screens/agenda_page_content.h"
#include "features/agenda/screens/agenda_page_filters.h"
#include "features/agenda/screens/agenda_page_flows.h"
#include "features/agenda/screens/agenda_page_toolbar.h"
#include "features/agenda/waiting_list/waiting_list_flow.h"
#include "features/agenda/widgets/agenda_filter_hides_all_banner.h"
#include "features/agenda/widgets/agenda_header_tools.h"
#include "features/agenda/widgets/agenda_toolbar_frame.h"
#include "features/agenda/widgets/agenda_twin_day_view.h"
#include "features/agenda/widgets/agenda_week_view.h"
#include "features/documents/document_print_preview_dialog.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace oravela {

namespace {

// The pace of the periodic reload. A tick that autoRefreshTick turns down is not made up for, so
// the agenda then waits for the next one, or for the window to be shown again.
constexpr auto agendaRefreshInterval = std::chrono::seconds(30);

// A reload under an open dialog or menu would change the records it is working on.
bool agendaScreenCovered()
{
    // Modal dialogs and open popups are the ones Qt tracks itself, so they are asked for first.
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget())
        return true;
    // A dialog shown without being modal is in neither of the two answers above, so the visible
    // top-level windows are searched for dialogs and menus as well.
    const QWidgetList tops = QApplication::topLevelWidgets();
    return std::any_of(tops.begin(), tops.end(), [](const QWidget* top) {
        return top->isVisible() && (qobject_cast<const QDialog*>(top) || qobject_cast<const QMenu*>(top));
    });
}

} // namespace

// The order matters. The creation flow exists before build, which hands it to the page's flows,
// and build comes before the connections, which need the toolbar. The state is started only later,
// in bootstrap, so a change or a failed load it reports from there already finds its listeners.
AgendaScreen::AgendaScreen(const AgendaRouteValues& route, QWidget* parent)
    : QWidget(parent)
    , m_state(new AgendaPageState(route, this))
    , m_offerSlotId(route.offerSlotId.value_or(QString()))
    , m_openAppointmentId(route.appointmentId.value_or(QString()))
{
    setObjectName(QStringLiteral("agendaScreen"));
    m_creation = new AgendaCreationFlow(context(), route, this);
    build();
    connect(m_state, &Notifier::changed, this, &AgendaScreen::redraw);
    connect(m_state, &AgendaPageState::coverageChanged, m_toolbar, &AgendaPageToolbar::redrawCoverage);
    connect(
        m_state, &AgendaPageState::loadFailed, this, [this](const QString& notice) { AppNotice::show(this, notice); });
    m_refreshTimer = readProvider(appClockProvider).start(agendaRefreshInterval, TimerRepeat::periodic, [this] {
        autoRefreshTick();
    });
    // A window brought back to the front shows today's agenda as it is now, not as it was left.
    connect(&readProvider(appLifecycleProvider), &AppLifecycle::shownAgain, this, &AgendaScreen::autoRefreshTick);
    // Each way to a new appointment that emits createRequested ends here. The header's buttons
    // give only the day and leave the time, professional and room empty; agendaChosenText turns
    // these texts into what the creation flow takes.
    connect(this, &AgendaScreen::createRequested, m_creation,
        [this](const QDate& day, const QString& time, const QString& professional, const QString& room) {
            m_creation->open({ .date = day,
                .time = agendaChosenText(time),
                .professionalName = agendaChosenText(professional),
                .room = agendaChosenText(room) });
        });
    // The load waits for a frame, while the redraw below fills the page from the state as it
    // stands. The page is therefore drawn once before any answer arrives.
    afterNextFrame(this, [this] { bootstrap(); });
    redraw();
}

AgendaScreen::~AgendaScreen()
{
    // The page's widgets draw from the state: they go first.
    delete m_scaffold;
}

// Gives the flows their view of the page: the widget, the state and a way to navigate. The
// callback holds a guarded pointer, so a path sent by a flow after the screen is gone is dropped
// instead of reaching a deleted object.
AgendaPageContext AgendaScreen::context()
{
    return { this, m_state, [self = QPointer(this)](const QString& path) {
                if (self)
                    emit self->navigationRequested(path);
            } };
}

// Starts the state and then runs what the route asked for: a creation, an appointment's detail, an
// offer from the waiting list. The screen can be deleted during the wait, so the guarded pointer
// is asked before any member is touched.
QCoro::Task<> AgendaScreen::bootstrap()
{
    QPointer<AgendaScreen> self(this);
    auto start = m_state->start();
    co_await std::move(start);
    if (!self)
        co_return;
    // The route's arrival actions start one after the other, none waiting for the one before.
    m_creation->openFromRoute();
    // Asked again after each start, since the one before may have run code that closed the page.
    // The id is empty when the route named no appointment, and is passed on all the same.
    if (self)
        m_actions->openDetailById(m_openAppointmentId);
    if (self)
        m_flows->waitingList()->offerSlotOf(m_offerSlotId);
}

// Makes the parts in the order they need one another: the header, the toolbar, the search row, the
// filters and notices, the content, and last the actions and flows. The frame is given its search
// and switches only near the end, because its arranged signal leads to adaptHeaderToWidth, which
// uses the header, the filters and the search row together.
void AgendaScreen::build()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scaffold = new PageScaffold(this);
    layout->addWidget(m_scaffold);
    // The scaffold must not scroll by itself: m_pageScroll below does, and the header that slides
    // away goes with that area.
    m_scaffold->setScrollable(false);
    // On compact windows the header slides away while the agenda scrolls down. Made first, so that the header
    // and the body are made where they show.
    m_page = new ScrollAwayHeader(m_scaffold->contentParent());
    m_page->setObjectName(QStringLiteral("agendaScrollAwayHeader"));
    buildHeader(m_page->headerParent());
    m_pageScroll = new PageScrollArea(m_page);
    m_pageScroll->setObjectName(QStringLiteral("agendaPageScroll"));
    // The body follows the viewport's size, so the content, which alone has a stretch in the
    // column, takes the height the rows above it leave.
    m_pageScroll->setWidgetResizable(true);
    m_pageScroll->setFrameShape(QFrame::NoFrame);
    m_pageScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pageScroll->viewport()->setAutoFillBackground(false);
    auto* body = new QWidget(m_pageScroll->viewport());
    body->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    // The toolbar first: the search field is made in it, where wide windows show it.
    m_toolbar = new AgendaPageToolbar(*m_state, body);
    m_searchBox = buildSearchRow(body);
    column->addWidget(m_searchBox);
    column->addWidget(m_toolbar->frame());
    connect(m_toolbar->frame(), &AgendaToolbarFrame::arranged, this, &AgendaScreen::adaptHeaderToWidth);
    connect(m_toolbar, &AgendaPageToolbar::reportRequested, this,
        [this] { emit reportRequested(m_state->query().position.date, 0); });
    connect(m_toolbar, &AgendaPageToolbar::coverageGapRequested, this, &AgendaScreen::openCoverageGap);
    // Nothing hosts the report or the agenda settings yet.
    setHostedDialogs(false, false);
    m_filters = new AgendaPageFilters(*m_state, body);
    column->addWidget(m_filters);
    m_clearFilters = new AppActionChip(QStringLiteral("Limpar filtros"), AppIconKind::filterOff, QColor(), body);
    m_clearFilters->setObjectName(QStringLiteral("agenda-clear-filters"));
    connect(m_clearFilters, &QAbstractButton::clicked, m_state, &AgendaPageState::clearFilters);
    m_clearFilters->hide();
    column->addWidget(m_clearFilters, 0, Qt::AlignLeft);
    m_banner = new AgendaFilterHidesAllBanner(body);
    // The action is worked out again at the press, by the same function that chooses the button's
    // label in redraw. The label and the effect therefore come from one rule, whichever filters
    // are set.
    connect(m_banner, &AgendaFilterHidesAllBanner::actionPressed, this, [this] {
        if (agendaFilterBannerAction(*m_state) == AgendaFilterBannerAction::showEveryone)
            m_state->selectProfessional(std::nullopt);
        else
            m_state->clearFilters();
    });
    m_banner->hide();
    column->addWidget(m_banner);
    m_windowWarning = new QLabel(body);
    m_windowWarning->setObjectName(QStringLiteral("agendaWindowWarning"));
    m_windowWarning->setTextFormat(Qt::PlainText);
    m_windowWarning->setWordWrap(true);
    m_windowWarning->setProperty("textRole", QStringLiteral("danger"));
    m_windowWarning->hide();
    column->addWidget(m_windowWarning);
    m_content = new AgendaPageContent(*m_state, body);
    column->addWidget(m_content, 1);
    m_pageScroll->setWidget(body);
    m_page->setParts(m_header, m_pageScroll);
    m_scaffold->setContent(m_page);
    // Once every part is made, which the page adapts to once the frame arranges itself.
    m_toolbar->frame()->setNarrowSwitchesSlot(m_filters->switchesSlot());
    m_toolbar->frame()->setSearch(m_searchField, m_searchRow);
    connectContent();
    buildFlows(column);
}

// Runs after connectContent, because the flows are handed m_actions and m_blockActions, which are
// made there. The column's parent is the page's body, so the progress bar is made where it shows.
void AgendaScreen::buildFlows(QVBoxLayout* column)
{
    m_flows = new AgendaPageFlows(context(), m_creation, this);
    m_flows->connectActions(m_actions, m_blockActions);
    BatchRunner* batch = m_flows->batch();
    // Above the toolbar, as long as a batch of several appointments runs or shows its failures.
    auto* bar = new BatchProgressBar(column->parentWidget());
    bar->setObjectName(QStringLiteral("agendaBatchBar"));
    column->insertWidget(0, bar);
    // The bar keeps no link to the runner's data: on each change it is given the items and the
    // current id anew. Its two buttons go the other way, back to the runner.
    connect(batch, &BatchRunner::changed, bar, [batch, bar] { bar->setBatch(batch->items(), batch->currentId()); });
    connect(bar, &BatchProgressBar::retryRequested, batch, [batch] { batch->retryFailed(); });
    connect(bar, &BatchProgressBar::closeRequested, batch, &BatchRunner::close);
    connect(m_content, &AgendaPageContent::batchRequested, batch,
        [batch](const JsonList& appointments) { batch->run(appointments); });
}

// Makes both sets of creation buttons, the single menu and the two labelled ones, whatever the
// width; adaptHeaderToWidth decides which set shows. Both sets emit the same signals, so a change
// in what follows a press belongs in the listeners.
void AgendaScreen::buildHeader(QWidget* parent)
{
    m_header = new PageHeader(QStringLiteral("Agenda"), parent);
    // Made for the wide window the toolbar starts in (see adaptHeaderToWidth).
    m_header->setWideFrom(m_headerWideFrom);
    m_refresh = new AppIconButton(AppIconKind::refresh, QStringLiteral("Atualizar"));
    m_refresh->setObjectName(QStringLiteral("agenda-refresh"));
    connect(m_refresh, &QAbstractButton::clicked, m_state, &AgendaPageState::load);
    // Reads the day at the press, not when the button is made, so a new appointment starts on the
    // day then on screen.
    const auto openCreate
        = [this] { emit createRequested(m_state->query().position.date, QString(), QString(), QString()); };
    m_createButton = makeFilledButton(QStringLiteral("Novo agendamento"));
    m_createButton->setIcon(themedIcon(u"add", Qt::white));
    connect(m_createButton, &QPushButton::clicked, this, openCreate);
    m_blockButton = makeTonalButton(QStringLiteral("Bloqueio"));
    m_blockButton->setIcon(themedIcon(u"event_busy", currentAccent().primary));
    connect(m_blockButton, &QPushButton::clicked, this, &AgendaScreen::blockCreationRequested);
    m_newMenu = makeFilledButton(QStringLiteral("Novo"));
    m_newMenu->setIcon(themedIcon(u"add", Qt::white));
    m_newMenu->setObjectName(QStringLiteral("agenda-new-menu"));
    m_newMenu->setToolTip(QStringLiteral("Novo agendamento ou bloqueio"));
    auto* menu = new QMenu(m_newMenu);
    menu->addAction(QStringLiteral("Novo agendamento"), this, openCreate);
    menu->addAction(QStringLiteral("Novo bloqueio"), this, &AgendaScreen::blockCreationRequested);
    // Popped rather than attached, so the button keeps its own look and the menu opens under it.
    connect(m_newMenu, &QPushButton::clicked, menu,
        [this, menu] { menu->popup(m_newMenu->mapToGlobal(QPoint(0, m_newMenu->height()))); });
    m_tools = new AgendaHeaderTools;
    m_tools->setObjectName(QStringLiteral("agendaHeaderTools"));
    m_settings = new AppSettingsButton({}, QStringLiteral("Configurar a agenda"));
    m_settings->setObjectName(QStringLiteral("agenda-settings"));
    connect(m_settings, &QAbstractButton::clicked, this, &AgendaScreen::settingsRequested);
    m_header->setActions({ m_newMenu, m_createButton, m_blockButton, m_tools, m_settings, m_refresh });
    connectHeaderTools();
}

// Shows the entries to the report and the settings only where something answers them. Needs the
// header and the toolbar to exist already. The report's answer is kept in m_reportHosted because
// adaptHeaderToWidth decides on the same button again at each new width: it shows only when the
// report is hosted and the toolbar is wide.
void AgendaScreen::setHostedDialogs(bool report, bool settings)
{
    m_reportHosted = report;
    m_tools->button(QStringLiteral("agenda-report"))->setVisible(report && m_toolbar->frame()->isWide());
    m_settings->setVisible(settings);
    m_toolbar->setReportAvailable(report);
}

// Until this is called the settings button stays hidden and there is no opener to run. The opener
// is stored before the signal is connected, so openSettings finds it at the first press, and the
// report keeps the state it had.
void AgendaScreen::hostSettings(AgendaSettingsOpener opener)
{
    m_settingsOpener = std::move(opener);
    setHostedDialogs(m_reportHosted, true);
    connect(this, &AgendaScreen::settingsRequested, this, [this] { openSettings(); });
}

// Opens the dialog on the stored schedule and waits for its answer. A saved schedule goes into the
// state and is confirmed with a notice; a dialog closed without saving changes nothing; an
// unconfirmed save has the catalogues read again.
QCoro::Task<> AgendaScreen::openSettings()
{
    QPointer<AgendaScreen> self(this);
    auto dialog = m_settingsOpener(this, m_state->storedSchedule(), 0);
    const AgendaSettingsAnswer answer = co_await std::move(dialog);
    if (!self)
        co_return;
    if (!answer.saved) {
        // The hours may be stored though the answer was lost: the agenda shows what the service holds.
        if (answer.unconfirmed) {
            // No member is touched after this wait, so the screen needs no second check here.
            auto reread = m_state->loadCatalogues();
            co_await std::move(reread);
        }
        co_return;
    }
    m_state->setSchedule(*answer.saved);
    AppNotice::info(this, QStringLiteral("Configurações da agenda salvas"));
}

// The tools know nothing of the page: a chosen status goes straight to the state, the export runs
// here, and the rest leaves as signals. The report carries the day on screen at the press.
void AgendaScreen::connectHeaderTools()
{
    connect(m_tools, &AgendaHeaderTools::statusChosen, m_state, &AgendaPageState::selectStatus);
    connect(m_tools, &AgendaHeaderTools::reportRequested, this,
        [this] { emit reportRequested(m_state->query().position.date, 0); });
    connect(m_tools, &AgendaHeaderTools::exportRequested, this, [this] { exportAgenda(); });
    connect(m_tools, &AgendaHeaderTools::callPanelRequested, this,
        [this] { emit navigationRequested(QStringLiteral("/painel-chamada")); });
    connect(m_tools, &AgendaHeaderTools::kioskRequested, this,
        [this] { emit navigationRequested(QStringLiteral("/totem-chegada")); });
}

// Returns the box with the search row and the hint below it. The field itself is made in the
// toolbar's frame, which build later hands both the field and this row, so that it can show the
// field in either place. The toolbar must therefore exist before this is called.
QWidget* AgendaScreen::buildSearchRow(QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* row = m_searchRow = new QWidget(box);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    column->addWidget(row);
    m_searchHint = new QLabel(
        QStringLiteral("Mostrando todos os agendamentos do paciente, em qualquer profissional ou sala."), box);
    m_searchHint->setTextFormat(Qt::PlainText);
    m_searchHint->setObjectName(QStringLiteral("agendaSearchHint"));
    m_searchHint->setWordWrap(true);
    m_searchHint->setProperty("textRole", QStringLiteral("muted"));
    m_searchHint->hide();
    column->addWidget(m_searchHint);
    m_searchField = new FilterBarSearchField(m_toolbar->frame());
    m_searchField->setObjectName(QStringLiteral("agendaSearch"));
    m_searchField->setPlaceholderText(QStringLiteral("Buscar paciente..."));
    m_searchField->setAccessibleName(QStringLiteral("Buscar"));
    connect(m_searchField, &QLineEdit::returnPressed, this, &AgendaScreen::runSearch);
    // The clear button has two meanings. During a search it leaves the results and returns to the
    // agenda; before one has run it only empties what was typed, and the state is not touched.
    connect(m_searchField, &FilterBarSearchField::clearRequested, this, [this] {
        if (m_state->query().isSearching())
            backToAgenda();
        else
            m_searchField->clear();
    });
    // Narrower windows export from the search row: the header keeps only the creations and settings.
    m_narrowExport
        = new AppIconButton(AppIconKind::print, QStringLiteral("Exportar a agenda (PDF ou imprimir)"), row, 20, 36);
    m_narrowExport->setObjectName(QStringLiteral("agenda-export-compact"));
    connect(m_narrowExport, &QAbstractButton::clicked, this, [this] { exportAgenda(); });
    layout->addWidget(m_narrowExport);
    m_filtersToggle = new AppIconButton(AppIconKind::tune, QStringLiteral("Filtros"), row, 20, 36);
    m_filtersToggle->setObjectName(QStringLiteral("agenda-filters-toggle"));
    // The choice is remembered while the page lives, but it matters on narrower windows only:
    // redrawFilterArea shows the filters on wide ones whether this is true or false.
    connect(m_filtersToggle, &QAbstractButton::clicked, this, [this] {
        m_filtersExpanded = !m_filtersExpanded;
        redrawFilterArea();
    });
    layout->addWidget(m_filtersToggle);
    m_backFromSearch = makeTonalButton(QString::fromUtf8("Voltar à agenda"), row);
    m_backFromSearch->setIcon(themedIcon(u"arrow_back", currentAccent().primary));
    connect(m_backFromSearch, &QPushButton::clicked, this, &AgendaScreen::backToAgenda);
    layout->addWidget(m_backFromSearch);
    return box;
}

// Links the content to those who act on it. Opened appointments and tapped blocks first become
// signals of the screen, and the actions listen to those; empty slots, status changes and row
// actions go to their handlers directly. The two action objects made here are needed by buildFlows
// afterwards.
void AgendaScreen::connectContent()
{
    connect(m_content, &AgendaPageContent::appointmentOpened, this, &AgendaScreen::appointmentOpened);
    connect(m_content, &AgendaPageContent::blockTapped, this, &AgendaScreen::blockOpened);
    connect(m_content, &AgendaPageContent::emptySlotTapped, this,
        [this](const QDate& day, const QString& time, const QString& professional, const QString& room) {
            m_creation->handleEmptySlot(day, time, professional, room);
        });
    m_actions = new AgendaAppointmentActions(context(), this);
    m_actions->setObjectName(QStringLiteral("agendaAppointmentActions"));
    connect(this, &AgendaScreen::appointmentOpened, m_actions,
        [this](const QJsonObject& appointment) { m_actions->openDetail(appointment); });
    connect(m_content, &AgendaPageContent::statusChangeRequested, m_actions,
        [this](const QJsonObject& appointment, const QString& status) {
            m_actions->changeStatusFromChip(appointment, status);
        });
    connect(m_content, &AgendaPageContent::rowActionTriggered, m_actions,
        [this](AppointmentRowActionKind kind, const QJsonObject& appointment) {
            m_actions->runRowAction(kind, appointment);
        });
    m_blockActions = new AgendaBlockActions(context(), this);
    connect(
        this, &AgendaScreen::blockCreationRequested, m_blockActions, [this] { m_blockActions->openBulkBlockDialog(); });
    connect(this, &AgendaScreen::blockOpened, m_blockActions,
        [this](const QJsonObject& block) { m_blockActions->handleBlockTap(block); });
}

// Runs each time the toolbar's frame arranges itself, so the header changes form with the toolbar.
// It ends with the filter area, which depends on the frame's arrangement too.
void AgendaScreen::adaptHeaderToWidth()
{
    const bool wide = m_toolbar->frame()->isWide();
    // The wide header's icon tools keep to one row down to a header of 720 px; the labelled buttons of
    // narrower windows would leave the title too little room there, so those keep the compact form below 960.
    const int headerWideFrom = wide ? 720 : 960;
    if (headerWideFrom != m_headerWideFrom) {
        m_headerWideFrom = headerWideFrom;
        m_header->setWideFrom(headerWideFrom);
    }
    m_newMenu->setVisible(wide);
    m_createButton->setVisible(!wide);
    m_blockButton->setVisible(!wide);
    // The compact chip in the toolbar stands in for the header's report button.
    m_tools->button(QStringLiteral("agenda-report"))->setVisible(wide && m_reportHosted);
    // Narrower windows filter by status from the filter row only.
    m_tools->button(QStringLiteral("agenda-status-filter"))->setVisible(wide);
    m_tools->setVisible(wide);
    // Labelled between the compact and the wide windows; the icon alone elsewhere.
    const bool labelled = !wide && !AppBreakpoints::isCompact(this);
    m_settings->setText(labelled ? QStringLiteral("Configurar") : QString());
    m_settings->setLeadingIcon(AppIconKind::settings, labelled ? 0 : 17);
    m_settings->setPadding(labelled ? QMargins(12, 6, 12, 6) : QMargins(6, 6, 6, 6));
    // Compact windows box the header's buttons 36 high.
    const bool compact = AppBreakpoints::isCompact(this);
    for (QWidget* pill : { static_cast<QWidget*>(m_createButton), static_cast<QWidget*>(m_blockButton),
             static_cast<QWidget*>(m_settings) }) {
        pill->setMinimumHeight(compact ? 36 : 0);
        // The maximum has to be lifted again, not just the minimum: a window that grows from
        // compact would otherwise keep its buttons held at 36.
        pill->setMaximumHeight(compact ? 36 : QWIDGETSIZE_MAX);
    }
    // The icon alone stays round in its box.
    m_settings->setMinimumWidth(compact ? 36 : 0);
    // Narrower windows unfold their filters on demand: only the wide rows share one line on short windows.
    m_filters->setFolded(m_toolbar->frame()->isFolded() && wide);
    redrawFilterArea();
}

// The filter area is redrawn at each new size, the content only when the answer of pageScrolls has
// changed. Dragging a wide window from 900 to 850 high redraws no content; passing from 800 to 799
// in the day view does.
void AgendaScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    redrawFilterArea();
    if (pageScrolls() != m_content->pageScrolls())
        redrawContent();
}

// Tells whether the page scrolls as a whole. That takes a compact or low window and a single day's
// agenda, loaded and outside a search. A height of 799 counts as low, 800 does not.
bool AgendaScreen::pageScrolls() const
{
    const AgendaPageQuery& query = m_state->query();
    const bool small = AppBreakpoints::isCompact(this) || window()->height() < 800;
    return small && !m_state->isLoading() && !query.isSearching() && query.position.view == AgendaView::day
        && !query.split;
}

// The content is told how the page scrolls before it is drawn, since the drawing may depend on it.
// The page returns to the top only when the day has changed, so the periodic reload of the same
// day leaves the reader where they were.
void AgendaScreen::redrawContent()
{
    m_content->setPageScrolls(pageScrolls());
    m_content->redraw();
    const QDate day = m_state->query().position.date;
    if (day != m_pageScrollDay)
        m_pageScroll->verticalScrollBar()->setValue(0);
    m_pageScrollDay = day;
}

// Settles what shows around the filters from the width, the search and m_filtersExpanded. It
// changes no filter, so it can run after a resize, a press on the toggle or a change of state
// alike.
void AgendaScreen::redrawFilterArea()
{
    const AgendaPageQuery& query = m_state->query();
    // The toolbar has its own, wider, breakpoint; the filters fold below the window's wide class.
    const bool wide = AppBreakpoints::isWide(this);
    const bool active = query.anyFilter();
    m_filters->setNarrow(!wide);
    const QColor accent = currentAccent().primary;
    m_filtersToggle->setVisible(!wide && !query.isSearching());
    m_narrowExport->setVisible(!wide && !query.isSearching());
    m_filtersToggle->setIconKind(m_filtersExpanded ? AppIconKind::expandLess : AppIconKind::tune);
    m_filtersToggle->setIconColor(active ? accent : appColors().inkMuted);
    // Open filters show for themselves what is set. With one filter active the folded toggle gets
    // the badge and its spoken description; unfolding removes both and keeps the accent on the
    // icon.
    const bool marked = active && !m_filtersExpanded;
    m_filtersToggle->setBadgeColor(marked ? accent : QColor());
    m_filtersToggle->setAccessibleDescription(marked ? QStringLiteral("Há filtros ativos") : QString());
    const QString tip = m_filtersExpanded ? QStringLiteral("Recolher filtros") : QStringLiteral("Filtros");
    m_filtersToggle->setToolTip(tip);
    m_filtersToggle->setAccessibleName(tip);
    m_filters->setVisible(wide || m_filtersExpanded);
    // On wide windows the search leads the toolbar's row, leaving this row empty outside a search.
    m_searchBox->setVisible(!m_toolbar->frame()->holdsSearch());
    m_clearFilters->setVisible(!wide && m_filtersExpanded && active && !query.isSearching());
    placeFilterArea(wide);
}

// Moves the filters and their clear chip to the side of the toolbar that the width calls for. Both
// are children of the body, whose layout is the column built in build.
void AgendaScreen::placeFilterArea(bool wide)
{
    // Wide windows show the filter rows under the toolbar; narrower ones unfold them under the search row that
    // holds their toggle, above the view choice and the day.
    auto* column = static_cast<QVBoxLayout*>(m_filters->parentWidget()->layout());
    const int toolbarAt = column->indexOf(m_toolbar->frame());
    const int filtersAt = column->indexOf(m_filters);
    // True on the left means the filters stand below the toolbar, which is where wide windows want
    // them. When both sides agree the order is already right, and the layout is left alone.
    if ((filtersAt > toolbarAt) == wide)
        return;
    column->removeWidget(m_filters);
    column->removeWidget(m_clearFilters);
    // The toolbar's place is read again because removing widgets above it moves it up. Both
    // widgets go in at the same index, the chip first, so the filters end above it. With the
    // toolbar at 2, a wide window gets the filters at 3 and the chip at 4; a narrower one gets
    // them at 2 and 3, and the toolbar moves to 4.
    const int at = column->indexOf(m_toolbar->frame()) + (wide ? 1 : 0);
    column->insertWidget(at, m_clearFilters, 0, Qt::AlignLeft);
    column->insertWidget(at, m_filters);
}

// Brings the whole page in line with the state after each change it announces. The frame learns of
// the search first, because redrawFilterArea asks it further down whether it still holds the
// field.
void AgendaScreen::redraw()
{
    const AgendaPageQuery& query = m_state->query();
    // A search shows its field above the results, out of the hidden toolbar.
    m_toolbar->frame()->setSearching(query.isSearching());
    const int count = int(m_state->appointments().size());
    const QString singular = QStringLiteral("agendamento");
    const QString plural = QStringLiteral("agendamentos");
    // The badge is made at the first redraw and kept from then on; later ones touch it only when
    // its wording changes.
    if (!m_count) {
        m_count = new CountBadge(count, singular, plural, BadgeTone::sage);
        m_header->setTrailing(m_count);
    } else if (const QString label = CountBadge::countLabel(count, singular, plural); m_count->label() != label) {
        m_count->setLabel(label);
    }
    m_refresh->setEnabled(!m_state->isLoading());
    // The same test as in autoRefreshTick, so the tooltip promises automatic updates only for a
    // view that gets them.
    const bool includesToday
        = agendaViewIncludes(query.position.date, query.position.view, readProvider(clinicClockProvider).today());
    m_refresh->setToolTip(includesToday ? QString::fromUtf8("Atualizar agora (a agenda de hoje já atualiza sozinha)")
                                        : QStringLiteral("Atualizar"));
    m_backFromSearch->setVisible(query.isSearching());
    m_searchHint->setVisible(query.isSearching());
    m_toolbar->redraw();
    m_filters->redraw();
    redrawFilterArea();
    m_tools->setStatusFilter(query.filters.status);
    // An empty text means there is nothing to tell, and hides the banner.
    const QString banner = agendaFilterBannerText(*m_state);
    m_banner->setMessage(banner,
        agendaFilterBannerAction(*m_state) == AgendaFilterBannerAction::showEveryone
            ? QStringLiteral("Ver todos")
            : QStringLiteral("Limpar filtros"));
    m_banner->setVisible(!banner.isEmpty());
    // A window the day grid cannot be drawn from is said, not left as an empty grid.
    const std::optional<QString> window = agendaWindowProblem(m_state->schedule());
    // No day grid is drawn for a search or another view, nor is one judged while loading, so the
    // warning is held back there.
    const bool dayGrid = query.position.view == AgendaView::day && !query.isSearching() && !m_state->isLoading();
    m_windowWarning->setText(window.value_or(QString()));
    m_windowWarning->setVisible(window && dayGrid);
    redrawContent();
    // Another view or a search brings the header back.
    m_page->setResetKey(QVariant(int(query.position.view) * 2 + int(query.isSearching())));
}

// The length is taken after trimming, so a single letter between spaces is refused with the notice
// and the agenda stays as it was.
void AgendaScreen::runSearch()
{
    const QString text = m_searchField->text().trimmed();
    if (text.size() < 2) {
        AppNotice::show(this, QStringLiteral("Digite ao menos 2 caracteres para buscar"));
        return;
    }
    m_state->search(text);
}

// The field is emptied here because redraw does not write its text; the state then drops the
// search and announces the change.
void AgendaScreen::backToAgenda()
{
    m_searchField->clear();
    m_state->clearFilters();
}

// Without WhatsApp the way leads to its settings. Otherwise the report opens for the day on
// screen, with 1 where the report buttons send 0.
void AgendaScreen::openCoverageGap()
{
    if (m_state->coverage().whatsappDown)
        emit navigationRequested(QStringLiteral("/configuracoes?tab=whatsapp"));
    else
        emit reportRequested(m_state->query().position.date, 1);
}

// Reloads only when nobody would be disturbed and the view can have changed by itself. A running
// load, a search, a batch on show, a hidden or covered page and an application in the background
// each skip the tick. So does a view without today, which is reloaded by hand.
void AgendaScreen::autoRefreshTick()
{
    const bool batchShown = m_flows->batch()->items().has_value();
    const AgendaPageQuery& query = m_state->query();
    if (m_state->isLoading() || query.isSearching() || batchShown || !isVisible() || agendaScreenCovered()
        || readProvider(appLifecycleProvider).inBackground())
        return;
    if (agendaViewIncludes(query.position.date, query.position.view, readProvider(clinicClockProvider).today()))
        m_state->load();
}

// Exports the agenda as it stands at the press: the query is copied, so later moves of the page do
// not alter the preview. A range replaces the single day, so the date is left out as soon as the
// query has a start.
QCoro::Task<> AgendaScreen::exportAgenda()
{
    const AgendaPageQuery query = m_state->query();
    // What is behind a search is exported, never the search text itself.
    AgendaExportFilters filters { .date = query.from ? std::nullopt : std::optional(query.position.date),
        .from = query.from,
        .to = query.to,
        .status = query.filters.status,
        .professionalName = query.filters.professional,
        .room = query.filters.room };
    PrintPreviewOptions options;
    options.showPrintTemplateSelector = false;
    options.downloadTitle = QStringLiteral("Agenda ") + query.position.date.toString(QStringLiteral("dd-MM-yyyy"));
    // The loader owns its view and filters, because it is handed to the dialog and may run after
    // this function has been suspended. Its argument is ignored, in keeping with the template
    // selector switched off above.
    PdfLoader loader = [view = agendaViewName(query.position.view), filters](std::optional<QString>) {
        return readProvider(agendaApiProvider).getAgendaExportPdf(view, filters);
    };
    const QString title = QStringLiteral("Agenda — ") + agendaDateTitle(query.position.date, query.position.view);
    QCoro::Task<> preview = DocumentPrintPreviewDialog::show(this, std::move(loader), title, std::move(options));
    co_await std::move(preview);
}

} // namespace oravela

#include "moc_agenda_screen.cpp"
