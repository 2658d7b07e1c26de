#pragma once

#include "core/json/json_read.h"
#include "core/state/load_state.h"
#include "core/state/notifier.h"
#include "domain/appointments/agenda_reference_data.h"
#include "domain/appointments/agenda_schedule.h"
#include "features/agenda/models/agenda_coverage.h"
#include "features/agenda/services/agenda_page_query.h"
#include "features/agenda/services/agenda_range_loader.h"

#include <QDate>
#include <QSet>
#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace oravela {

// The reminder coverage of one day, kept with the day it was asked for.
struct AgendaDayCoverage
{
    QDate day {};
    AgendaCoverageHint hint {};
};

// How the page that hosts the agenda's actions reloads itself.
struct AgendaOutsideReload
{
    std::function<void()> reload;
};

// The agenda page without its widgets: where it stands (view, date, filters, search), what it shows (the
// appointments and blocks of the period, the catalogues, the reminder coverage of the day) and the loads
// that bring them. Each load is a LoadState, so only the newest answer lands. The page draws from it and
// redraws on `changed`; the page's flows read it and ask it to reload.
class AgendaPageState final : public Notifier
{
    Q_OBJECT

public:
    AgendaPageState(const AgendaRouteValues& route, QObject* parent);
    // The state behind the appointment actions of a page outside the agenda: it holds the catalogues and
    // hands every reload to that page; it keeps no memory of the agenda and follows no realtime change.
    AgendaPageState(QObject* parent, AgendaOutsideReload outside);
    ~AgendaPageState() override;

    const AgendaPageQuery& query() const { return m_query; }
    const JsonList& appointments() const { return m_appointments; }
    // The period without the status, professional and room filters: the chips and the banner read it.
    const JsonList& unfilteredAppointments() const { return m_unfiltered; }
    const JsonList& timeBlocks() const { return m_blocks; }
    const AgendaReferenceData& reference() const { return m_reference; }
    // The hours the views draw: the clinic's, or the defaults until those could be read.
    const AgendaScheduleSettings& schedule() const { return m_schedule; }
    // The clinic's stored hours; nothing while they were not read (a remembered snapshot is not a read).
    std::optional<AgendaScheduleSettings> storedSchedule() const;
    // New hours the user stored: the views redraw with them, nothing is reloaded.
    void setSchedule(const AgendaScheduleSettings& schedule);
    // The shown day's hint; empty outside the plain day view or before an answer.
    AgendaCoverageHint coverage() const;
    // Packages are shown appointment by appointment rather than collapsed.
    bool isExpanded() const { return m_expanded; }
    // The loading indicator shows: nothing is on screen while the period loads.
    bool isLoading() const { return m_showsLoading; }
    // A load of the period runs, shown or not.
    bool isFetching() const { return m_range.isLoading(); }

    // The toolbar's view choice, remembered for this user. Answers whether the preferences file kept it.
    bool chooseView(AgendaView view);
    void stepDate(int step);
    void goToDate(const QDate& day);
    // A day tapped in the week or the month: that day, in the day view.
    void openDay(const QDate& day);
    // The day of a tapped week slot becomes the page's day; nothing is loaded.
    void focusDay(const QDate& day);
    void selectProfessional(const std::optional<QString>& name);
    void selectRoom(const std::optional<QString>& name);
    void selectStatus(const std::optional<QString>& status);
    // Back to the plain agenda: no filter, range or search.
    void clearFilters();
    void toggleSplit();
    void search(const QString& text);
    // Answers whether the preferences file kept the choice.
    bool setExpanded(bool expanded);

    // The page's first steps: the catalogues and opening hours, then the first load. Ends once that load
    // answered.
    QCoro::Task<> start();
    void load();
    // The same load, awaited: ends once its answer was applied or dropped for a newer one.
    QCoro::Task<> reload();
    QCoro::Task<> reloadReference();
    // The catalogues a form needs, read again (and kept for the page) while the members or procedures are missing.
    QCoro::Task<> ensureFormReference();
    // The catalogues and opening hours alone (the state behind an outside page's actions).
    QCoro::Task<> loadCatalogues();
    // Shows an appointment (matched by id) as given until the next list arrives.
    void showProvisionally(const QJsonObject& appointment);
    // Puts the appointment back as given unless a list arrived since or one is on its way.
    void withdrawProvisional(const QJsonObject& appointment);

Q_SIGNALS:
    void coverageChanged();
    // A load of the period failed; the text is the notice to show.
    void loadFailed(const QString& notice);

private:
    void startRange(
        std::optional<AgendaPrefetch> early, std::optional<AgendaPrefetch> mine, std::function<void()> settled = {});
    void applyRange(const AgendaRangeResult& result);
    void rememberShown(const JsonList& serviceBlocks);
    void loadGoogleEvents();
    void showCachedDayOrNothing();
    void replaceShown(const QJsonObject& appointment);
    void loadCoverage();
    void applyOwnAgendaDefault();

    AgendaPageQuery m_query;
    QString m_scopeKey;
    bool m_expanded = true;
    AgendaReferenceData m_reference;
    AgendaScheduleSettings m_schedule;
    bool m_scheduleRead = false;
    JsonList m_appointments;
    JsonList m_unfiltered;
    JsonList m_blocks;
    // The Google Calendar's events of the period as read-only blocks, before the professional filter.
    JsonList m_googleEvents;
    // Grows with every load of the period; an answer of an older load no longer touches the page.
    quint64 m_loadGeneration = 0;
    bool m_showsLoading = false;
    LoadState<AgendaRangeResult> m_range;
    LoadState<AgendaDayCoverage> m_coverage;
    // Ids shown provisionally since the last list arrived.
    QSet<QString> m_provisional;
    std::function<void()> m_outsideReload;
};

// The filter choices of the loaded data, as the chips offer them.
QStringList agendaProfessionalOptions(const AgendaPageState& state);
QStringList agendaRoomOptions(const AgendaPageState& state);

} // namespace oravela
