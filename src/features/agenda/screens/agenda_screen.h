#pragma once

#include "core/json/json_read.h"
#include "core/state/load_state.h"
#include "domain/appointments/agenda_reference_data.h"
#include "domain/appointments/agenda_schedule.h"
#include "features/agenda/models/agenda_coverage.h"
#include "features/agenda/models/agenda_view.h"
#include "features/agenda/screens/agenda_route_values.h"
#include "features/agenda/services/agenda_range_loader.h"
#include "features/agenda/widgets/agenda_filter_chip_row.h"

#include <QWidget>

#include <memory>

class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace oravela {

class AgendaCreationFlow;
class AgendaAppointmentActions;
class AgendaDayGridView;
class AgendaToolbarFrame;
class BatchProgressBar;
class BatchRunner;
class WaitingListFlow;
class AgendaFilterChipRow;
class AgendaBlockActions;
class AgendaHeaderTools;
class FilterBarSearchField;
class AgendaMonthView;
class AgendaTwinDayView;
class AgendaWeekView;
class AppChipSelect;
class AppIconButton;
class AppSegmentedBar;
class ClockTimer;
class PageHeader;
class PageScaffold;

// The clinic's agenda: one day, week or month (or two day agendas side by side) with its appointments
// and time blocks, stepped on the clinic's calendar and narrowed by professional, room and status.
class AgendaScreen final : public QWidget
{
    Q_OBJECT

public:
    explicit AgendaScreen(const AgendaRouteValues& route, QWidget* parent = nullptr);
    ~AgendaScreen() override;

    // The reload every action ends with; only the newest load changes the page.
    void loadAppointments();
    // The same reload, awaited by the actions that end with it.
    QCoro::Task<> reloadAppointments();
    // Shows one appointment (matched by id) as given until the next load.
    void replaceAppointment(const QJsonObject& appointment);
    // Counts the lists loads brought: a change means what is shown came from the service again.
    quint64 loadGeneration() const { return m_loadGeneration; }
    AgendaAppointmentActions* actions() const { return m_actions; }
    void setView(AgendaView view, bool load = true);
    // The toolbar's choice: switches and remembers the view for this user.
    void chooseView(AgendaView view);
    void changeDate(int step);
    void goToToday();
    void selectProfessional(const std::optional<QString>& name);
    void selectRoom(const std::optional<QString>& name);
    void selectStatus(const std::optional<QString>& status);
    void clearFilters();
    void toggleSplitView();
    // Search mode: every appointment of the patient, whatever the day or filter.
    void runSearch();
    QCoro::Task<> pickDate();
    QCoro::Task<> exportAgenda();
    void setExpandedView(bool expanded);
    bool isSearching() const { return m_search.has_value(); }
    bool isExpandedView() const { return m_expanded; }

    const AgendaPosition& position() const { return m_position; }
    const AgendaFilterValues& filters() const { return m_filters; }
    const JsonList& appointments() const { return m_appointments; }
    const JsonList& unfilteredAppointments() const { return m_unfiltered; }
    const JsonList& timeBlocks() const { return m_blocks; }
    const AgendaScheduleSettings& schedule() const { return m_schedule; }
    const AgendaReferenceData& reference() const { return m_reference; }
    // The loading indicator shows: nothing is on screen while a load runs.
    bool isLoading() const { return m_loading; }
    // A load runs, shown or not.
    bool isFetching() const { return m_loads.isLoading(); }
    bool isSplit() const { return m_split; }

    PageScaffold* scaffold() const { return m_scaffold; }
    QLabel* dateTitle() const { return m_dateTitle; }
    AgendaToolbarFrame* toolbar() const { return m_toolbar; }
    QPushButton* newMenuButton() const { return m_newMenu; }
    QLabel* banner() const { return m_banner; }
    AgendaDayGridView* dayGrid() const { return m_dayGrid; }
    AgendaWeekView* weekView() const { return m_week; }
    AgendaMonthView* monthView() const { return m_month; }
    AgendaTwinDayView* twinView() const { return m_twin; }
    AgendaFilterChipRow* professionalRow() const { return m_professionals; }
    AgendaFilterChipRow* roomRow() const { return m_rooms; }
    AppChipSelect* statusSelect() const { return m_status; }
    AppIconButton* refreshButton() const { return m_refresh; }
    AgendaHeaderTools* headerTools() const { return m_tools; }
    FilterBarSearchField* searchField() const { return m_searchField; }
    QWidget* searchResults() const { return m_searchResults; }
    QPushButton* coverageChip() const { return m_coverageChip; }
    QWidget* shownContent() const;
    BatchRunner* batchRunner() const { return m_batch; }
    BatchProgressBar* batchBar() const { return m_batchBar; }
    WaitingListFlow* waitingList() const { return m_waitlist; }
    AgendaCreationFlow* creationFlow() const { return m_creation; }
    // The filter choices of the loaded data, as the chips offer them.
    QStringList professionalOptions() const;
    QStringList roomOptions() const;
    QCoro::Task<> reloadReference();
    AgendaBlockActions* blockActions() const { return m_blockActions; }

Q_SIGNALS:
    void navigationRequested(const QString& path);
    // Hooks for the appointment and block forms: empty texts stand for "not chosen".
    void createRequested(const QDate& day, const QString& time, const QString& professional, const QString& room);
    void blockCreationRequested();
    void appointmentOpened(const QJsonObject& appointment);
    void blockOpened(const QJsonObject& block);
    // Hooks for dialogs this page does not own.
    // `tab` 1 is the report's list of who got no reminder.
    void reportRequested(const QDate& day, int tab);
    void settingsRequested();

private:
    void build();
    QWidget* buildToolbar(QWidget* parent);
    void adaptHeaderToWidth();
    QWidget* buildFilterRows(QWidget* parent);
    QWidget* buildContent(QWidget* parent);
    void connectViews();
    void connectAppointmentActions();
    void applyRoute(const AgendaRouteValues& route);
    void restoreSavedView();
    void restoreSnapshot();
    QCoro::Task<> bootstrap();
    QCoro::Task<> loadScheduleSettings();
    QCoro::Task<> runLoad(std::optional<AgendaPrefetch> early, std::optional<AgendaPrefetch> mine);
    void applyLoad(const AgendaRangeResult& result);
    void applyOwnAgendaDefault();
    void saveSnapshot() const;
    void autoRefreshTick();
    bool showCachedDay();
    void showCachedDayOrNothing();
    AgendaLoadRequest loadRequest() const;
    QString scopeKeyText() const;
    QString userId() const;
    void redraw();
    void redrawToolbar();
    void redrawFilters();
    void redrawBanner();
    void redrawContent();
    QList<AgendaChipOption> professionalChips() const;
    QList<AgendaChipOption> roomChips() const;
    AgendaFilterChipRow::LabelFor professionalLabel() const;
    void connectHeaderTools();
    QCoro::Task<> loadCoverageHint();
    void redrawCoverage();
    void openCoverageGap();
    QWidget* buildSearchRow(QWidget* parent);
    void showSearchResults();
    void emptySlot(const QDate& day, const QString& time, const QString& professional, const QString& room);
    // Batch execution and the waiting list (agenda_screen_flows.cpp).
    void buildFlows(QVBoxLayout* column);
    // What the appointment actions and the batch need from the other flows of the page.
    void connectFlowSeams();

    AgendaPosition m_position;
    AgendaFilterValues m_filters;
    std::optional<QDate> m_from;
    std::optional<QDate> m_to;
    bool m_split = false;
    bool m_filtersTouched = false;
    bool m_loading = false;
    QString m_scopeKey;
    AgendaScheduleSettings m_schedule;
    AgendaReferenceData m_reference;
    JsonList m_appointments;
    JsonList m_unfiltered;
    JsonList m_blocks;
    // Counts loads: an answer of an older one is dropped.
    LoadState<bool> m_loads;
    std::unique_ptr<ClockTimer> m_refreshTimer;
    AgendaCreationFlow* m_creation = nullptr;
    quint64 m_loadGeneration = 0;
    AgendaAppointmentActions* m_actions = nullptr;

    PageScaffold* m_scaffold = nullptr;
    PageHeader* m_header = nullptr;
    QWidget* m_countBadge = nullptr;
    AppIconButton* m_refresh = nullptr;
    QLabel* m_dateTitle = nullptr;
    AgendaToolbarFrame* m_toolbar = nullptr;
    QPushButton* m_newMenu = nullptr;
    QPushButton* m_createButton = nullptr;
    QPushButton* m_blockButton = nullptr;
    AppSegmentedBar* m_views = nullptr;
    AppChipSelect* m_status = nullptr;
    AgendaFilterChipRow* m_professionals = nullptr;
    AgendaFilterChipRow* m_rooms = nullptr;
    QLabel* m_banner = nullptr;
    QStackedWidget* m_stack = nullptr;
    QLabel* m_loadingLabel = nullptr;
    QWidget* m_dayCard = nullptr;
    AgendaDayGridView* m_dayGrid = nullptr;
    AgendaTwinDayView* m_twin = nullptr;
    AgendaWeekView* m_week = nullptr;
    AgendaMonthView* m_month = nullptr;
    QString m_offerSlotId;
    BatchRunner* m_batch = nullptr;
    BatchProgressBar* m_batchBar = nullptr;
    WaitingListFlow* m_waitlist = nullptr;
    AgendaBlockActions* m_blockActions = nullptr;
    AgendaHeaderTools* m_tools = nullptr;
    FilterBarSearchField* m_searchField = nullptr;
    QPushButton* m_backFromSearch = nullptr;
    QPushButton* m_expandPackages = nullptr;
    QWidget* m_searchResults = nullptr;
    std::optional<QString> m_search;
    bool m_expanded = true;
    QPushButton* m_coverageChip = nullptr;
    AgendaCoverageHint m_coverage;
    std::optional<QDate> m_coverageDate;
    // Only the newest load's hint may land.
    int m_coverageSeq = 0;
};

} // namespace oravela
