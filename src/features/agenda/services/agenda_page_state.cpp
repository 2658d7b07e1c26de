#include "features/agenda/services/agenda_page_state.h"

#include "core/api/academy/academy_api.h"
#include "core/api/agenda/agenda_api.h"
#include "core/api/error_texts.h"
#include "core/api/request_owner.h"
#include "core/api/unit/unit_api.h"
#include "core/async/load_into.h"
#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/realtime/realtime_change_listener.h"
#include "core/state/provider_scope.h"
#include "core/storage/preferences.h"
#include "core/time/app_clock.h"
#include "core/time/clinic_clock.h"
#include "domain/appointments/agenda_schedule_json.h"
#include "features/agenda/models/agenda_filter_options.h"
#include "features/agenda/models/agenda_google_blocks.h"
#include "features/agenda/services/agenda_memory.h"

#include <QFuture>
#include <QPointer>
#include <QPromise>
#include <qcoro/qcorofuture.h>

#include <chrono>
#include <memory>
#include <utility>

namespace oravela {

namespace {

// A stepped-to day fetched this recently is shown at once while it loads again.
constexpr auto agendaPageCachedDayShownFor = std::chrono::seconds(120);
const QString agendaPageExpandedKey = QStringLiteral("agenda_expanded_view");

QString agendaPageUserId()
{
    const auto& user = readProvider(authProvider).user();
    return user ? jsonIdAsString(user->value(u"id")).value_or(QString()) : QString();
}

// The user, clinic and unit the page's memory is kept under.
QString agendaPageScopeKey()
{
    const QJsonObject user = readProvider(authProvider).user().value_or(QJsonObject());
    return QStringList { jsonIdAsString(user.value(u"id")).value_or(QString()),
        jsonIdAsString(user.value(u"current_tenant_id")).value_or(QString()),
        jsonIdAsString(user.value(u"current_unit_id")).value_or(QString()) }
        .join(u':');
}

QString agendaPageViewKey() { return QStringLiteral("agenda_view_") + agendaPageUserId(); }
QString agendaPageSelfKey() { return QStringLiteral("agenda_self_") + agendaPageUserId(); }

// The clinic's opening hours (the defaults when it never stored any); nothing when they cannot be read, so
// the defaults serve until then without passing for stored ones.
QCoro::Task<std::optional<AgendaScheduleSettings>> agendaPageSchedule()
{
    try {
        auto task = readProvider(unitApiProvider).getOrganization();
        const QJsonObject reply = co_await std::move(task);
        const std::optional<QJsonObject> agenda = agendaScheduleEntry(reply);
        co_return agenda ? agendaScheduleFromJson(*agenda) : AgendaScheduleSettings {};
    } catch (...) {
        // The default opening hours serve until the clinic's own can be read.
    }
    co_return std::nullopt;
}

// The professionals, rooms and procedures the page names, and the clinic's opening hours, asked together.
struct AgendaPageCatalogues
{
    AgendaReferenceData reference;
    std::optional<AgendaScheduleSettings> hours;

    // The default opening hours stay until the clinic's own could be read.
    void moveTo(AgendaReferenceData& shownReference, AgendaScheduleSettings& shownHours, bool& hoursRead)
    {
        shownReference = std::move(reference);
        if (!hours)
            return;
        shownHours = *hours;
        hoursRead = true;
    }
};

QCoro::Task<AgendaPageCatalogues> agendaPageCatalogues()
{
    auto reference = loadAgendaReferenceData();
    auto schedule = agendaPageSchedule();
    AgendaPageCatalogues catalogues;
    auto awaitedReference = co_await std::move(reference);
    catalogues.reference = std::move(awaitedReference);
    auto awaitedHours = co_await std::move(schedule);
    catalogues.hours = std::move(awaitedHours);
    co_return catalogues;
}

QCoro::Task<AgendaDayCoverage> agendaPageCoverage(QDate day)
{
    auto task = readProvider(agendaApiProvider).getReminderCoverage(day);
    const QJsonObject answer = co_await std::move(task);
    co_return AgendaDayCoverage { day, readAgendaCoverage(answer) };
}

// What an awaited load waits on. loadInto runs `done` only for an answer that lands; the promise it
// holds finishes when `done` ran, and also when the load ends without it (a newer load took over, or the
// page went away): the last copy of `done` then goes, and the promise with it, which finishes its future.
// So `done` is handed to the load, never kept by the one who waits.
struct AgendaPageSettled
{
    QFuture<void> future;
    std::function<void()> done;
};

AgendaPageSettled agendaPageSettled()
{
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    return { promise->future(), [promise] { promise->finish(); } };
}

} // namespace

AgendaPageState::AgendaPageState(const AgendaRouteValues& route, QObject* parent)
    : Notifier(parent)
    , m_scopeKey(agendaPageScopeKey())
{
    setObjectName(QStringLiteral("agendaPageState"));
    const QDate today = readProvider(clinicClockProvider).today();
    m_query = agendaOpeningQuery(route, today, readProvider(agendaMemoryProvider).lastFilters(m_scopeKey),
        readProvider(preferencesProvider).text(agendaPageViewKey()));
    // The page as it was left shows at once when it opens again on the same day, view and filters.
    const AgendaSnapshot* snapshot = readProvider(agendaMemoryProvider).snapshot(m_scopeKey);
    if (snapshot && !m_query.inRange()
        && snapshot->key == agendaSnapshotKey(m_query.position.date, m_query.position.view, m_query.filters)) {
        m_reference = snapshot->reference;
        m_schedule = snapshot->schedule;
        m_appointments = snapshot->appointments;
        m_unfiltered = snapshot->unfilteredAppointments;
        m_blocks = snapshot->timeBlocks;
    }
    const QJsonValue expanded = readProvider(preferencesProvider).value(agendaPageExpandedKey);
    m_expanded = expanded.isBool() ? expanded.toBool() : true;
    // Nothing remembered to show: the first frame already says the agenda is on its way.
    m_showsLoading = m_appointments.isEmpty();
    new RealtimeChangeListener(this, [this] { load(); });
}

AgendaPageState::AgendaPageState(QObject* parent, AgendaOutsideReload outside)
    : Notifier(parent)
    , m_scopeKey(agendaPageScopeKey())
    , m_outsideReload(outside.reload ? std::move(outside.reload) : std::function<void()>([] {}))
{
    setObjectName(QStringLiteral("agendaActionsState"));
    m_query = agendaOpeningQuery({}, readProvider(clinicClockProvider).today(), std::nullopt, std::nullopt);
}

QCoro::Task<> AgendaPageState::loadCatalogues()
{
    QPointer<AgendaPageState> self(this);
    auto load = agendaPageCatalogues();
    AgendaPageCatalogues catalogues = co_await std::move(load);
    if (!self)
        co_return;
    catalogues.moveTo(m_reference, m_schedule, m_scheduleRead);
    notifyChanged();
}

std::optional<AgendaScheduleSettings> AgendaPageState::storedSchedule() const
{
    return m_scheduleRead ? std::optional(m_schedule) : std::nullopt;
}

void AgendaPageState::setSchedule(const AgendaScheduleSettings& schedule)
{
    m_schedule = schedule;
    m_scheduleRead = true;
    notifyChanged();
}

AgendaPageState::~AgendaPageState()
{
    if (m_outsideReload)
        return;
    readProvider(agendaMemoryProvider).storeFilters(m_scopeKey, { m_query.filters.professional, m_query.filters.room });
}

AgendaCoverageHint AgendaPageState::coverage() const
{
    const auto& held = m_coverage.value();
    if (!held || !m_query.isPlainDay() || held->day != m_query.position.date)
        return {};
    return held->hint;
}

QCoro::Task<> AgendaPageState::start()
{
    QPointer<AgendaPageState> self(this);
    if (m_appointments.isEmpty()) {
        m_showsLoading = true;
        notifyChanged();
    }
    const AgendaPosition& at = m_query.position;
    // The day is asked for before the catalogues, so the first screen does not wait for them.
    std::optional<AgendaPrefetch> early;
    if (!m_query.anyFilter() && !m_query.inRange())
        early = AgendaPrefetch { agendaPrefetchKey(at.date, at.view), fetchAgendaPair(at.date, at.view, {}) };
    std::optional<AgendaPrefetch> mine;
    if (const auto own = readProvider(preferencesProvider).text(agendaPageSelfKey()); own && !m_query.filtersTouched)
        mine = AgendaPrefetch { agendaPrefetchKey(at.date, at.view, *own),
            fetchAgendaPair(at.date, at.view, AgendaFilterValues { .professional = *own }) };
    auto load = agendaPageCatalogues();
    AgendaPageCatalogues catalogues = co_await std::move(load);
    if (!self)
        co_return;
    catalogues.moveTo(m_reference, m_schedule, m_scheduleRead);
    applyOwnAgendaDefault();
    AgendaPageSettled settled = agendaPageSettled();
    startRange(std::move(early), std::move(mine), std::move(settled.done));
    co_await settled.future;
}

void AgendaPageState::applyOwnAgendaDefault()
{
    if (m_query.filtersTouched)
        return;
    if (const auto own = agendaOwnProfessional(m_reference, agendaPageUserId()))
        m_query.filters.professional = own;
    Preferences& preferences = readProvider(preferencesProvider);
    const QString key = agendaPageSelfKey();
    if (!m_query.filters.professional)
        (void)preferences.remove(key);
    else if (preferences.text(key) != m_query.filters.professional)
        (void)preferences.setValue(key, *m_query.filters.professional);
}

void AgendaPageState::load()
{
    if (m_outsideReload) {
        m_outsideReload();
        return;
    }
    startRange({}, {});
}

QCoro::Task<> AgendaPageState::reload()
{
    if (m_outsideReload) {
        m_outsideReload();
        co_return;
    }
    AgendaPageSettled settled = agendaPageSettled();
    startRange({}, {}, std::move(settled.done));
    co_await settled.future;
}

void AgendaPageState::startRange(
    std::optional<AgendaPrefetch> early, std::optional<AgendaPrefetch> mine, std::function<void()> settled)
{
    const AgendaLoadRequest request = m_query.loadRequest();
    ++m_loadGeneration;
    loadCoverage();
    if (m_appointments.isEmpty()) {
        m_showsLoading = true;
        notifyChanged();
    }
    std::optional<QCoro::Task<AgendaRangeResult>> task;
    {
        // The page's loads end with it.
        const RequestOwnerGuard owner(this);
        task.emplace(loadAgendaRange(request, std::move(early), std::move(mine)));
    }
    loadInto(this, m_range, std::move(*task), [this, settled](std::exception_ptr error) {
        if (error) {
            emit loadFailed(errorNotice(QStringLiteral("Erro ao carregar agenda"), error));
        } else {
            applyRange(*m_range.value());
            loadGoogleEvents();
        }
        m_showsLoading = false;
        notifyChanged();
        if (settled)
            settled();
    });
}

void AgendaPageState::applyRange(const AgendaRangeResult& result)
{
    m_provisional.clear();
    m_appointments = result.appointments;
    // The filter choices keep reading the day behind a search.
    if (result.unfilteredAppointments && !m_query.isSearching())
        m_unfiltered = *result.unfilteredAppointments;
    m_blocks
        = agendaBlocksWithGoogle(result.blocks, agendaGoogleBlocksFor(m_googleEvents, m_query.filters.professional));
    // Search results belong to no day: neither remembered nor cached.
    if (!m_query.isSearching())
        rememberShown(result.blocks);
}

void AgendaPageState::loadGoogleEvents()
{
    if (m_query.isSearching())
        return;
    const AgendaPosition& at = m_query.position;
    const QPair<QDate, QDate> range = agendaGoogleRange(at.date, at.view, m_query.from, m_query.to);
    const quint64 generation = m_loadGeneration;
    std::optional<QCoro::Task<JsonList>> task;
    {
        const RequestOwnerGuard owner(this);
        task.emplace(
            readProvider(academyApiProvider)
                .getGoogleCalendarEvents(QDateTime(range.first, QTime(0, 0)), QDateTime(range.second, QTime(0, 0))));
    }
    whileAlive(
        this, std::move(*task),
        [this, generation](const JsonList& events) {
            // Events asked for an older load describe another period or filter.
            if (generation != m_loadGeneration)
                return;
            m_googleEvents = agendaGoogleBlocks(events);
            m_blocks
                = agendaBlocksWithGoogle(m_blocks, agendaGoogleBlocksFor(m_googleEvents, m_query.filters.professional));
            notifyChanged();
        },
        // Without the calendar's answer the page keeps the events it showed.
        [](std::exception_ptr) {});
}

void AgendaPageState::rememberShown(const JsonList& serviceBlocks)
{
    if (m_query.inRange())
        return;
    const AgendaPosition& at = m_query.position;
    AgendaMemory& memory = readProvider(agendaMemoryProvider);
    memory.storeSnapshot(m_scopeKey,
        AgendaSnapshot { agendaSnapshotKey(at.date, at.view, m_query.filters), m_reference, m_schedule, m_appointments,
            m_unfiltered, serviceBlocks });
    if (!m_query.isPlainDay())
        return;
    memory.storeDay(agendaDayCacheKey(m_scopeKey, at.date, m_query.filters),
        AgendaDay { m_appointments, m_unfiltered, serviceBlocks, readProvider(appClockProvider).now() });
    QPointer<AgendaPageState> self(this);
    prefetchAgendaNeighbours(m_scopeKey, at.date, m_query.filters, [self] { return !self.isNull(); });
}

void AgendaPageState::loadCoverage()
{
    const bool eligible = m_query.isPlainDay();
    const QDate day = m_query.position.date;
    const auto& held = m_coverage.value();
    // Another day's hint must not stand under this one; the same day's stays while it is asked again.
    if (!eligible || !held || held->day != day) {
        m_coverage.reset();
        emit coverageChanged();
    }
    if (!eligible)
        return;
    loadInto(this, m_coverage, agendaPageCoverage(day), [this](std::exception_ptr error) {
        // The hint is a courtesy: without an answer the chip simply stays away.
        if (!error)
            emit coverageChanged();
    });
}

void AgendaPageState::showCachedDayOrNothing()
{
    if (m_query.isPlainDay()) {
        const AgendaDay* day = readProvider(agendaMemoryProvider)
                                   .day(agendaDayCacheKey(m_scopeKey, m_query.position.date, m_query.filters));
        if (day && readProvider(appClockProvider).now() - day->fetchedAt < agendaPageCachedDayShownFor) {
            m_appointments = day->appointments;
            m_unfiltered = day->unfilteredAppointments;
            m_blocks = day->timeBlocks;
            return;
        }
    }
    // Another day's cards must not stand under the new date while it loads (or if its load fails).
    m_appointments.clear();
    m_unfiltered.clear();
    m_blocks.clear();
}

bool AgendaPageState::chooseView(AgendaView view)
{
    m_query.position = switchAgendaView(m_query.position, view, readProvider(clinicClockProvider).today());
    notifyChanged();
    load();
    return readProvider(preferencesProvider).setValue(agendaPageViewKey(), agendaViewName(view));
}

void AgendaPageState::stepDate(int step)
{
    goToDate(stepAgendaDate(m_query.position.date, m_query.position.view, step));
}

void AgendaPageState::goToDate(const QDate& day)
{
    m_query.position.date = day;
    showCachedDayOrNothing();
    // Nothing of the new period is held and its load follows: the page says so from this frame on.
    if (m_appointments.isEmpty() && !m_outsideReload)
        m_showsLoading = true;
    notifyChanged();
    load();
}

void AgendaPageState::openDay(const QDate& day)
{
    m_query.position.view = AgendaView::day;
    m_query.position.dateBeforeMonth.reset();
    goToDate(day);
}

void AgendaPageState::focusDay(const QDate& day)
{
    m_query.position.date = day;
    notifyChanged();
}

void AgendaPageState::selectProfessional(const std::optional<QString>& name)
{
    m_query.filtersTouched = true;
    m_query.filters.professional = agendaChosenText(name);
    notifyChanged();
    load();
}

void AgendaPageState::selectRoom(const std::optional<QString>& name)
{
    m_query.filters.room = agendaChosenText(name);
    notifyChanged();
    load();
}

void AgendaPageState::selectStatus(const std::optional<QString>& status)
{
    m_query.filters.status = agendaChosenText(status);
    notifyChanged();
    load();
}

void AgendaPageState::clearFilters()
{
    m_query.filtersTouched = true;
    m_query.filters = {};
    m_query.search.reset();
    m_query.from.reset();
    m_query.to.reset();
    notifyChanged();
    load();
}

void AgendaPageState::toggleSplit()
{
    const bool narrowed = m_query.filters.professional || m_query.filters.room;
    m_query.split = !m_query.split;
    if (m_query.split) {
        m_query.filtersTouched = true;
        m_query.filters.professional.reset();
        m_query.filters.room.reset();
    }
    notifyChanged();
    if (narrowed)
        load();
}

void AgendaPageState::search(const QString& text)
{
    m_query.search = text;
    notifyChanged();
    load();
}

bool AgendaPageState::setExpanded(bool expanded)
{
    m_expanded = expanded;
    notifyChanged();
    return readProvider(preferencesProvider).setValue(agendaPageExpandedKey, expanded);
}

QCoro::Task<> AgendaPageState::reloadReference()
{
    QPointer<AgendaPageState> self(this);
    auto task = loadAgendaReferenceData();
    AgendaReferenceData loaded = co_await std::move(task);
    if (!self)
        co_return;
    m_reference = std::move(loaded);
    notifyChanged();
}

QCoro::Task<> AgendaPageState::ensureFormReference()
{
    if (!m_reference.members.isEmpty() && !m_reference.procedures.isEmpty())
        co_return;
    auto reload = reloadReference();
    co_await std::move(reload);
}

void AgendaPageState::replaceShown(const QJsonObject& appointment)
{
    const QJsonValue id = appointment.value(u"id");
    for (JsonList* list : { &m_appointments, &m_unfiltered }) {
        for (QJsonObject& shown : *list) {
            if (shown.value(u"id") == id)
                shown = appointment;
        }
    }
    notifyChanged();
}

void AgendaPageState::showProvisionally(const QJsonObject& appointment)
{
    m_provisional.insert(jsonIdAsString(appointment.value(u"id")).value_or(QString()));
    replaceShown(appointment);
}

void AgendaPageState::withdrawProvisional(const QJsonObject& appointment)
{
    const QString id = jsonIdAsString(appointment.value(u"id")).value_or(QString());
    // A load still running brings the service's record anyway.
    if (!m_provisional.remove(id) || isFetching())
        return;
    replaceShown(appointment);
}

QStringList agendaProfessionalOptions(const AgendaPageState& state)
{
    const AgendaReferenceData& reference = state.reference();
    const JsonList& forOptions
        = state.unfilteredAppointments().isEmpty() ? state.appointments() : state.unfilteredAppointments();
    QStringList excluded;
    for (const QJsonObject& professional : reference.unavailableProfessionals)
        excluded.append(readText(professional, u"name"));
    return agendaProfessionalChoices(reference.members, reference.agendaProfessionalNames, forOptions, excluded);
}

QStringList agendaRoomOptions(const AgendaPageState& state)
{
    const JsonList& forOptions
        = state.unfilteredAppointments().isEmpty() ? state.appointments() : state.unfilteredAppointments();
    return agendaRoomChoices(state.reference().rooms, forOptions, state.reference().inactiveRoomNames);
}

} // namespace oravela

#include "moc_agenda_page_state.cpp"
