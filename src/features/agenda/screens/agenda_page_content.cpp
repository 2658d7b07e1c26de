/*
 * Holds one page per way of showing the agenda and puts on top the one that the page's state calls
 * for. redraw() takes the first case that applies: loading, then search, then day, week or month.
 * The chosen view gets its whole input from the state before it becomes current, while the hidden
 * views keep what they last had. Taps travel the other way: most are passed on unchanged, and some
 * gain the day from the state or tell the state of a new one first. No connection to the state's
 * own signals is made here, so redraw() has to be called after the state changes.
 */
#include "features/agenda/screens/agenda_page_content.h"

#include "core/auth/auth_notifier.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/scroll_quiet_tooltips.h"
#include "features/agenda/actions/appointment_action_rules.h"
#include "features/agenda/models/agenda_filter_options.h"
#include "features/agenda/models/agenda_grouping.h"
#include "features/agenda/screens/agenda_page_filters.h"
#include "features/agenda/services/agenda_page_state.h"
#include "features/agenda/widgets/agenda_day_grid_view.h"
#include "features/agenda/widgets/agenda_month_view.h"
#include "features/agenda/widgets/agenda_search_results_view.h"
#include "features/agenda/widgets/agenda_twin_day_view.h"
#include "features/agenda/widgets/agenda_week_view.h"

#include <QFrame>
#include <QLabel>
#include <QTime>
#include <QVBoxLayout>

namespace oravela {

AgendaPageContent::AgendaPageContent(AgendaPageState& state, QWidget* parent)
    : QStackedWidget(parent)
    , m_state(state)
{
    setObjectName(QStringLiteral("agendaContent"));
    // No view may widen the page, nor heighten it outside the page-scroll layout: each fits the space it is
    // given and scrolls inside it, so the toolbar stays in place.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    m_loading = new QWidget(this);
    m_loading->setObjectName(QStringLiteral("agendaLoading"));
    auto* loading = new QVBoxLayout(m_loading);
    // Equal stretches here and after the words keep the spinner and its text in the middle of
    // whatever height the stack has.
    loading->addStretch(1);
    auto* spinner = new BusySpinner(32, currentAccent().primary, m_loading);
    spinner->setObjectName(QStringLiteral("agendaLoadingSpinner"));
    loading->addWidget(spinner, 0, Qt::AlignHCenter);
    auto* words = new QLabel(QStringLiteral("Carregando agenda…"), m_loading);
    words->setAlignment(Qt::AlignCenter);
    words->setProperty("textRole", QStringLiteral("muted"));
    loading->addWidget(words);
    loading->addStretch(1);
    // The first page added to a QStackedWidget becomes the current one, so the loading words show
    // until the first redraw().
    addWidget(m_loading);
    // The stack's page is this frame, not the grid inside it. Whoever shows the day has to make
    // m_dayCard current, since QStackedWidget switches only to widgets that were added to it.
    m_dayCard = new QFrame(this);
    m_dayCard->setObjectName(QStringLiteral("agendaDayCard"));
    auto* cardLayout = new QVBoxLayout(m_dayCard);
    cardLayout->setContentsMargins(0, 0, 0, 0);
    m_dayGrid = new AgendaDayGridView(m_dayCard);
    m_dayGrid->setObjectName(QStringLiteral("agendaDayGrid"));
    cardLayout->addWidget(m_dayGrid);
    addWidget(m_dayCard);
    m_twin = new AgendaTwinDayView(this);
    m_twin->setObjectName(QStringLiteral("agendaTwinDay"));
    addWidget(m_twin);
    m_week = new AgendaWeekView(this);
    m_week->setObjectName(QStringLiteral("agendaWeek"));
    addWidget(m_week);
    m_month = new AgendaMonthView(this);
    m_month->setObjectName(QStringLiteral("agendaMonth"));
    addWidget(m_month);
    m_results = new AgendaSearchResultsView(this);
    m_results->setObjectName(QStringLiteral("agendaSearchResults"));
    addWidget(m_results);
    connect(m_results, &AgendaSearchResultsView::appointmentOpened, this, &AgendaPageContent::appointmentOpened);
    // Both calls need every view to exist already, since they hand the view pointers to connect().
    connectDayViews();
    connectPeriodViews();
    // A card's tooltip popping up under a mouse that scrolls the grid hides what is being looked for.
    auto* quiet = new ScrollQuietTooltips(this);
    quiet->setObjectName(QStringLiteral("agendaQuietTooltips"));
}

// Signals go straight to this class's signals where the arguments match, and through a lambda
// where the view reports less than the page's signal carries.
void AgendaPageContent::connectDayViews()
{
    connect(m_dayGrid, &AgendaDayGridView::appointmentOpened, this, &AgendaPageContent::appointmentOpened);
    connect(m_dayGrid, &AgendaDayGridView::blockTapped, this, &AgendaPageContent::blockTapped);
    // The grid reports only a time. The day is read when the tap comes, not when the connection is
    // made, so this one connection follows every later change of day. The two empty texts say that
    // no professional or room was chosen.
    connect(m_dayGrid, &AgendaDayGridView::emptySlotTapped, this,
        [this](const QString& time) { emit emptySlotTapped(m_state.query().position.date, time, {}, {}); });
    connect(m_dayGrid, &AgendaDayGridView::statusChangeRequested, this, &AgendaPageContent::statusChangeRequested);
    connect(m_dayGrid, &AgendaDayGridView::rowActionTriggered, this, &AgendaPageContent::rowActionTriggered);
    // The desktop program has no second window: a press asking for one (Ctrl or the middle button) opens here.
    connect(m_dayGrid, &AgendaDayGridView::rowActionInNewWindow, this, &AgendaPageContent::rowActionTriggered);
    connect(m_dayGrid, &AgendaDayGridView::batchRequested, this, &AgendaPageContent::batchRequested);
    connect(m_twin, &AgendaTwinDayView::appointmentOpened, this, &AgendaPageContent::appointmentOpened);
    connect(m_twin, &AgendaTwinDayView::blockTapped, this, &AgendaPageContent::blockTapped);
    // Here the view names the professional and the room itself, and both go on as they come; only
    // the day is filled in from the state.
    connect(m_twin, &AgendaTwinDayView::emptySlotTapped, this,
        [this](const QString& time, const QString& professional, const QString& room) {
            emit emptySlotTapped(m_state.query().position.date, time, professional, room);
        });
    connect(m_twin, &AgendaTwinDayView::statusChangeRequested, this, &AgendaPageContent::statusChangeRequested);
    connect(m_twin, &AgendaTwinDayView::rowActionTriggered, this, &AgendaPageContent::rowActionTriggered);
    connect(m_twin, &AgendaTwinDayView::rowActionInNewWindow, this, &AgendaPageContent::rowActionTriggered);
    connect(m_twin, &AgendaTwinDayView::batchRequested, this, &AgendaPageContent::batchRequested);
}

void AgendaPageContent::connectPeriodViews()
{
    connect(m_week, &AgendaWeekView::appointmentOpened, this, &AgendaPageContent::appointmentOpened);
    connect(m_week, &AgendaWeekView::blockTapped, this, &AgendaPageContent::blockTapped);
    // The state hears of the day before the signal goes out, so a directly connected receiver runs
    // after that call. The time becomes the same kind of text the day views send: 9 hours and 5
    // minutes goes out as "09:05".
    connect(m_week, &AgendaWeekView::slotTapped, this, [this](const QDate& day, const QTime& time) {
        m_state.focusDay(day);
        emit emptySlotTapped(day, time.toString(QStringLiteral("HH:mm")), {}, {});
    });
    // Week and month share this handler. It captures only this, and connect() stores its own copy,
    // so the local may end with the function.
    const auto openDay = [this](const QDate& day) { m_state.openDay(day); };
    connect(m_week, &AgendaWeekView::dayTapped, this, openDay);
    connect(m_month, &AgendaMonthView::dayTapped, this, openDay);
    connect(m_month, &AgendaMonthView::appointmentOpened, this, &AgendaPageContent::appointmentOpened);
}

// Changes the size policy at once, but the grid learns of the new layout only in redrawDay(),
// which turns m_pageScrolls into its scrollable option. The width stays Ignored in both layouts.
void AgendaPageContent::setPageScrolls(bool pageScrolls)
{
    if (pageScrolls == m_pageScrolls)
        return;
    m_pageScrolls = pageScrolls;
    // The grid's full height, its minimum then, is asked of the page.
    setSizePolicy(QSizePolicy::Ignored, pageScrolls ? QSizePolicy::Preferred : QSizePolicy::Ignored);
}

void AgendaPageContent::redraw()
{
    // Comes before anything else is read from the state, so no view is filled while a period
    // loads.
    if (m_state.isLoading()) {
        setCurrentWidget(m_loading);
        return;
    }
    const AgendaPageQuery& query = m_state.query();
    // A search wins over the chosen view: with the week selected and a search running, the results
    // show. They get the appointments as the state has them, without folding groups.
    if (query.isSearching()) {
        m_results->setResults(
            m_state.appointments(), readProvider(authProvider).isAllUnitsScope(), m_state.reference().members);
        setCurrentWidget(m_results);
        return;
    }
    const AgendaView view = query.position.view;
    if (view == AgendaView::day) {
        redrawDay();
        return;
    }
    const ClinicClock& clock = readProvider(clinicClockProvider);
    // Week and month draw the same list: every appointment when the state is expanded, otherwise
    // the list with its groups collapsed.
    const JsonList visible
        = m_state.isExpanded() ? m_state.appointments() : collapseAgendaGroups(m_state.appointments(), clock);
    if (view == AgendaView::week) {
        const AgendaReferenceData& reference = m_state.reference();
        m_week->setInput({ visible, m_state.timeBlocks(), query.position.date, m_state.schedule(),
            readProvider(authProvider).isAllUnitsScope(), reference.members, agendaRoomColors(reference.rooms),
            agendaServiceColors(reference.procedures) });
        setCurrentWidget(m_week);
        return;
    }
    // Day and week have returned by now, so the month is also what any other view value would get.
    m_month->setInput(query.position.date, visible, m_state.timeBlocks());
    setCurrentWidget(m_month);
}

// Builds the input of the single grid first. The split day starts from that same input and
// replaces only what differs when two panes are shown.
void AgendaPageContent::redrawDay()
{
    const ClinicClock& clock = readProvider(clinicClockProvider);
    const AgendaPageQuery& query = m_state.query();
    const AgendaReferenceData& reference = m_state.reference();
    const JsonList& shown = m_state.appointments();
    // Collapses from the full list each time, so asking again per column never starts from a list
    // that is already collapsed.
    const auto visible = [this, &clock, &shown](bool perColumn) {
        return m_state.isExpanded() ? shown : collapseAgendaGroups(shown, clock, perColumn);
    };
    // Filled by position, so these values must follow the field order of DayGridInput. The grid
    // gets both lists: the collapsed one first and the full one third. The fifth value is true
    // when no professional is chosen.
    DayGridInput grid { visible(false), m_state.timeBlocks(), shown, m_state.schedule(), !query.filters.professional,
        query.filters.room, false, agendaRoomColors(reference.rooms), agendaServiceColors(reference.procedures) };
    AgendaDayGridOptions options;
    options.members = reference.members;
    options.day = query.position.date;
    // The row's first action says what it does: open the record, or run the visit here.
    options.opensRecord = [procedures = reference.procedures, categories = reference.procedureCategories](
                              const QJsonObject& appointment) {
        // Both catalogues are the lambda's own copies, so it stays valid after this function
        // returns and answers from the lists as they were at this redraw.
        return agendaPostBookingAction(appointment, procedures, categories) == u"open_record";
    };
    options.showUnitName = readProvider(authProvider).isAllUnitsScope();
    if (!query.split) {
        // Exactly one of the two scrolls: the grid when the page does not, the page when the grid
        // does not.
        options.scrollable = !m_pageScrolls;
        m_dayGrid->setInput(std::move(grid), options);
        setCurrentWidget(m_dayCard);
        // Needed, since grid has just been moved from and must not be used again below.
        return;
    }
    // The chips and the label function come from the same helpers the filter rows use, so names
    // and colours agree in both places.
    AgendaTwinDayInput twin { std::move(grid), std::move(options), agendaProfessionalChips(m_state),
        agendaRoomChips(m_state), agendaProfessionalLabel(m_state) };
    // Replaces the list collapsed for one grid with one collapsed per column, and the flag below
    // tells the view so. The two belong together.
    twin.grid.appointments = visible(true);
    twin.grid.perColumn = true;
    twin.options.layout = AgendaDayGridLayout::twin;
    m_twin->setInput(std::move(twin));
    setCurrentWidget(m_twin);
}

} // namespace oravela

#include "moc_agenda_page_content.cpp"
