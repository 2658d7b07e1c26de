#pragma once

#include "core/json/json_read.h"
#include "core/state/load_state.h"
#include "domain/appointments/agenda_reference_data.h"
#include "domain/appointments/agenda_schedule.h"
#include "features/agenda/agenda_screens.h"
#include "features/agenda/models/agenda_coverage.h"
#include "features/agenda/models/agenda_view.h"
#include "features/agenda/screens/agenda_page_context.h"
#include "features/agenda/screens/agenda_route_values.h"
#include "features/agenda/services/agenda_page_state.h"
#include "features/agenda/services/agenda_range_loader.h"
#include "features/agenda/widgets/agenda_filter_chip_row.h"

#include <QDate>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <memory>

class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace oravela {

class AgendaAppointmentActions;
class AgendaBlockActions;
class AgendaCreationFlow;
class AgendaFilterHidesAllBanner;
class AgendaHeaderTools;
class AgendaPageContent;
class AgendaPageFilters;
class AgendaPageFlows;
class AgendaPageToolbar;
class AppActionChip;
class AppIconButton;
class AppSettingsButton;
class BatchProgressBar;
class ClockTimer;
class CountBadge;
class FilterBarSearchField;
class PageHeader;
class PageScaffold;
class ScrollAwayHeader;

// The clinic's agenda: one day, week or month (or two day agendas side by side) with its appointments
// and time blocks, stepped on the clinic's calendar and narrowed by professional, room and status. The
// page draws its AgendaPageState and hands its flows an AgendaPageContext.
class AgendaScreen final : public QWidget
{
    Q_OBJECT

public:
    explicit AgendaScreen(const AgendaRouteValues& route, QWidget* parent = nullptr);
    ~AgendaScreen() override;

    AgendaPageState& state() const { return *m_state; }
    // The report and the agenda settings are other modules' dialogs: their buttons show once a host
    // answers `reportRequested` / `settingsRequested`.
    void setHostedDialogs(bool report, bool settings);
    // Shows "Configurar a agenda"; the hours chosen there are stored for the clinic and drawn at once.
    void hostSettings(AgendaSettingsOpener opener);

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
    AgendaPageContext context();
    void build();
    void buildHeader(QWidget* parent);
    QWidget* buildSearchRow(QWidget* parent);
    void connectHeaderTools();
    void connectContent();
    void adaptHeaderToWidth();
    // Narrower windows fold the filters behind a toggle at the end of the search row.
    void redrawFilterArea();
    void placeFilterArea(bool wide);
    void resizeEvent(QResizeEvent* event) override;
    void redraw();
    // Short or compact windows scroll the whole page over the day grid at its full height.
    bool pageScrolls() const;
    void redrawContent();
    void runSearch();
    void backToAgenda();
    void openCoverageGap();
    void autoRefreshTick();
    QCoro::Task<> bootstrap();
    QCoro::Task<> exportAgenda();
    QCoro::Task<> openSettings();
    // The batch execution with its bar above the toolbar, and the waiting list.
    void buildFlows(QVBoxLayout* column);

    AgendaPageState* m_state = nullptr;
    QString m_offerSlotId;
    // The appointment a link asked to show.
    QString m_openAppointmentId;
    std::unique_ptr<ClockTimer> m_refreshTimer;
    PageScaffold* m_scaffold = nullptr;
    PageHeader* m_header = nullptr;
    // The header's own width from which it keeps its title and actions on one row.
    int m_headerWideFrom = 720;
    // The header's count, given once: a part given again makes the header lay all its parts out anew.
    CountBadge* m_count = nullptr;
    ScrollAwayHeader* m_page = nullptr;
    AppIconButton* m_refresh = nullptr;
    QPushButton* m_newMenu = nullptr;
    QPushButton* m_createButton = nullptr;
    QPushButton* m_blockButton = nullptr;
    AgendaHeaderTools* m_tools = nullptr;
    AppSettingsButton* m_settings = nullptr;
    FilterBarSearchField* m_searchField = nullptr;
    // The row above the toolbar: the search on narrower windows and in a search, with their buttons.
    QWidget* m_searchBox = nullptr;
    QWidget* m_searchRow = nullptr;
    QPushButton* m_backFromSearch = nullptr;
    AgendaPageToolbar* m_toolbar = nullptr;
    bool m_reportHosted = false;
    AgendaSettingsOpener m_settingsOpener;
    AgendaPageFilters* m_filters = nullptr;
    AppIconButton* m_filtersToggle = nullptr;
    AppIconButton* m_narrowExport = nullptr;
    AppActionChip* m_clearFilters = nullptr;
    bool m_filtersExpanded = false;
    AgendaFilterHidesAllBanner* m_banner = nullptr;
    QLabel* m_searchHint = nullptr;
    QLabel* m_windowWarning = nullptr;
    AgendaPageContent* m_content = nullptr;
    // Around the body: scrolls only in the page-scroll layout, where the content keeps its full height.
    QScrollArea* m_pageScroll = nullptr;
    // The day the page scroll was left on: another day opens at the top.
    QDate m_pageScrollDay;
    AgendaCreationFlow* m_creation = nullptr;
    AgendaAppointmentActions* m_actions = nullptr;
    AgendaBlockActions* m_blockActions = nullptr;
    AgendaPageFlows* m_flows = nullptr;
};

} // namespace oravela
