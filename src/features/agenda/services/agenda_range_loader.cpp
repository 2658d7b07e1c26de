/*
 * Fetches the appointments and time blocks of an agenda period and builds the text keys that match
 * prefetched, remembered and cached data to a request. loadAgendaRange is the page's load: it uses
 * up a prefetch whose key fits and otherwise asks the service, ending in the filtered pair plus
 * the list without filters. Failed prefetches become nullopt and are asked again, while a failure
 * of the final filtered request travels to the caller. prefetchAgendaNeighbours runs after a plain
 * day was shown and fills the shared AgendaMemory with the days beside it.
 */
#include "features/agenda/services/agenda_range_loader.h"

#include "core/api/agenda/agenda_api.h"
#include "core/api/appointment/appointment_api.h"
#include "core/state/provider_scope.h"
#include "core/time/app_clock.h"
#include "features/agenda/services/agenda_memory.h"

#include <QStringList>

#include <utility>

namespace oravela {

namespace {

// An unset filter still takes its place in the key, so a professional alone and a room alone with
// the same text give different keys.
QString agendaKeyPart(const std::optional<QString>& value) { return value.value_or(QStringLiteral("null")); }

// The list without the status, professional and room filters; nullopt when it could not be read.
QCoro::Task<std::optional<JsonList>> fetchUnfilteredAgenda(AgendaLoadRequest request)
{
    try {
        auto task = readProvider(appointmentApiProvider)
                        .getAppointments(request.dateKey(), agendaViewName(request.view),
                            AppointmentFilters { .from = request.from, .to = request.to });
        JsonList list = co_await std::move(task);
        co_return list;
    } catch (...) {
        co_return std::nullopt;
    }
}

// The appointments and blocks the request shows, asked together; a failure goes to the page.
QCoro::Task<AgendaDayPair> fetchFilteredAgenda(AgendaLoadRequest request)
{
    AppointmentFilters filters { .from = request.from, .to = request.to };
    // A search replaces the filters instead of adding to them. The text is trimmed first and sent
    // from two characters on: " a " leaves q unset, " an " sends "an".
    if (request.searching()) {
        const QString text = request.search->trimmed();
        if (text.size() >= 2)
            filters.q = text;
    } else {
        filters.status = request.filters.status;
        filters.professionalName = request.filters.professional;
        filters.room = request.filters.room;
    }
    const QString view = agendaViewName(request.view);
    auto appointments = readProvider(appointmentApiProvider).getAppointments(request.dateKey(), view, filters);
    // A search asks for no blocks, so the pair's blocks stay empty. Otherwise both requests
    // already run before the first co_await, and the status does not narrow the blocks.
    std::optional<QCoro::Task<JsonList>> blocks;
    if (!request.searching())
        blocks.emplace(
            readProvider(agendaApiProvider)
                .getAgendaTimeBlocks(request.dateKey(), view, request.filters.professional, request.filters.room));
    AgendaDayPair pair;
    auto awaitedAppointments = co_await std::move(appointments);
    pair.appointments = std::move(awaitedAppointments);
    if (blocks) {
        auto awaitedBlocks = co_await std::move(*blocks);
        pair.blocks = std::move(awaitedBlocks);
    }
    co_return pair;
}

// False again once takeAgendaPrefetch has emptied the prefetch, so the same task cannot be awaited
// twice.
bool agendaPrefetchUsable(const std::optional<AgendaPrefetch>& prefetch, const QString& key)
{
    return prefetch && prefetch->task && prefetch->key == key;
}

// A prefetch is awaited once: its task is taken out of it.
QCoro::Task<std::optional<AgendaDayPair>> takeAgendaPrefetch(AgendaPrefetch& prefetch)
{
    // The task must be present, which callers establish through agendaPrefetchUsable. Nothing
    // suspends here, so the reference is not held beyond the call.
    auto task = std::move(*prefetch.task);
    prefetch.task.reset();
    return task;
}

} // namespace

// A range counts as narrowing even without filters, but a search does not; loadAgendaRange tests
// for that separately.
bool AgendaLoadRequest::narrowed() const { return filters.status || filters.professional || filters.room || inRange(); }

std::optional<QDate> AgendaLoadRequest::dateKey() const
{
    // Without a single day to name, a range is described by from and to alone.
    if (searching() || inRange())
        return std::nullopt;
    return date;
}

// Without a professional the key has two parts, with one it has three, so an unfiltered prefetch
// never passes for a professional's. Status and room are not part of it.
QString agendaPrefetchKey(const QDate& date, AgendaView view, const std::optional<QString>& professional)
{
    QStringList parts { date.toString(Qt::ISODate), agendaViewName(view) };
    if (professional)
        parts.append(*professional);
    return parts.join(u'|');
}

QCoro::Task<std::optional<AgendaDayPair>> fetchAgendaPair(QDate date, AgendaView view, AgendaFilterValues filters)
{
    const QString viewName = agendaViewName(view);
    auto appointments
        = readProvider(appointmentApiProvider)
              .getAppointments(date, viewName,
                  AppointmentFilters {
                      .status = filters.status, .professionalName = filters.professional, .room = filters.room });
    auto blocks
        = readProvider(agendaApiProvider).getAgendaTimeBlocks(date, viewName, filters.professional, filters.room);
    // One failed request drops the whole pair, so appointments never arrive without their blocks.
    try {
        AgendaDayPair pair;
        auto awaitedAppointments = co_await std::move(appointments);
        pair.appointments = std::move(awaitedAppointments);
        auto awaitedBlocks = co_await std::move(blocks);
        pair.blocks = std::move(awaitedBlocks);
        co_return pair;
    } catch (...) {
        co_return std::nullopt;
    }
}

QCoro::Task<AgendaRangeResult> loadAgendaRange(
    AgendaLoadRequest request, std::optional<AgendaPrefetch> early, std::optional<AgendaPrefetch> mine)
{
    // Prefetches are made for a single day and view position, so a search or range uses neither of
    // them.
    const bool plain = !request.searching() && !request.inRange();
    const QString dayKey = plain ? agendaPrefetchKey(request.date, request.view) : QString();
    const bool earlyUsable = plain && agendaPrefetchUsable(early, dayKey);
    AgendaRangeResult result;
    bool unfilteredAsked = false;
    if (!request.searching() && request.narrowed()) {
        unfilteredAsked = true;
        std::optional<AgendaDayPair> prefetched;
        if (earlyUsable) {
            auto task = takeAgendaPrefetch(*early);
            auto awaitedPrefetched = co_await std::move(task);
            prefetched = std::move(awaitedPrefetched);
        }
        // A failed prefetch falls through to a request of its own. If that fails too, the list
        // stays nullopt and the page keeps the unfiltered list it had.
        if (prefetched) {
            result.unfilteredAppointments = prefetched->appointments;
        } else {
            auto task = fetchUnfilteredAgenda(request);
            auto awaitedUnfilteredAppointments = co_await std::move(task);
            result.unfilteredAppointments = std::move(awaitedUnfilteredAppointments);
        }
    }
    std::optional<AgendaDayPair> pair;
    if (!request.searching() && !request.narrowed() && earlyUsable) {
        auto task = takeAgendaPrefetch(*early);
        auto awaitedPair = co_await std::move(task);
        pair = std::move(awaitedPair);
    }
    // The prefetch for one professional was asked without status or room, so it fits only when
    // neither is set. Example: early holds the whole day, mine holds Ana's, and the request
    // filters by Ana. Early then supplies the unfiltered list and mine the shown pair, with no
    // further request. If the filter names Bia, the keys differ and mine is left unused.
    const bool mineUsable = earlyUsable && !request.filters.status && !request.filters.room
        && agendaPrefetchUsable(mine, agendaPrefetchKey(request.date, request.view, request.filters.professional));
    if (!pair && mineUsable) {
        auto task = takeAgendaPrefetch(*mine);
        auto awaitedPair = co_await std::move(task);
        pair = std::move(awaitedPair);
    }
    // Reached when no prefetch fitted or the one taken had failed. An exception from here ends the
    // load and reaches the page as its error.
    if (!pair) {
        auto task = fetchFilteredAgenda(request);
        auto awaitedPair = co_await std::move(task);
        pair = std::move(awaitedPair);
    }
    result.appointments = pair->appointments;
    result.blocks = pair->blocks;
    // Nothing narrowed the request, so the shown list is also the unfiltered one. A search lands
    // here too, but the page ignores its unfiltered list.
    if (!unfilteredAsked)
        result.unfilteredAppointments = pair->appointments;
    co_return result;
}

QString agendaSnapshotKey(const QDate& date, AgendaView view, const AgendaFilterValues& filters)
{
    return QStringList { date.toString(Qt::ISODate), agendaViewName(view), agendaKeyPart(filters.professional),
        agendaKeyPart(filters.room), agendaKeyPart(filters.status) }
        .join(u'|');
}

QString agendaDayCacheKey(const QString& scopeKey, const QDate& day, const AgendaFilterValues& filters)
{
    // The scope in front keeps the days of different users, clinics and units apart in the shared
    // memory.
    return scopeKey + u'|' + agendaSnapshotKey(day, AgendaView::day, filters);
}

QCoro::Task<> prefetchAgendaNeighbours(
    QString scopeKey, QDate date, AgendaFilterValues filters, std::function<bool()> alive)
{
    readProvider(agendaMemoryProvider).trimDays();
    const bool unfilteredToo = filters.status || filters.professional || filters.room;
    // The next day comes first: from the 10th, the 11th is fetched and then the 9th. A failure or
    // a closed page ends the whole run, so the 9th may not be tried.
    for (const QDate& day : { date.addDays(1), date.addDays(-1) }) {
        const QString key = agendaDayCacheKey(scopeKey, day, filters);
        const auto now = readProvider(appClockProvider).now();
        const AgendaDay* stored = readProvider(agendaMemoryProvider).day(key);
        // This limit is shorter than the 120 seconds for which the page shows a cached day. A
        // 90-second-old entry is thus renewed here while it could still be shown.
        if (stored && now - stored->fetchedAt < std::chrono::seconds(60))
            continue;
        auto pairTask = fetchAgendaPair(day, AgendaView::day, filters);
        std::optional<QCoro::Task<JsonList>> unfilteredTask;
        if (unfilteredToo)
            unfilteredTask.emplace(readProvider(appointmentApiProvider).getAppointments(day, QStringLiteral("day")));
        const std::optional<AgendaDayPair> pair = co_await std::move(pairTask);
        // The page may have gone during the wait, so alive is asked again after each answer before
        // anything is stored.
        if (!alive() || !pair)
            co_return;
        JsonList unfiltered = pair->appointments;
        if (unfilteredTask) {
            try {
                auto awaitedUnfiltered = co_await std::move(*unfilteredTask);
                unfiltered = std::move(awaitedUnfiltered);
            } catch (...) {
                // Storing the day anyway would pass the filtered list off as the unfiltered one.
                co_return;
            }
            if (!alive())
                co_return;
        }
        readProvider(agendaMemoryProvider)
            .storeDay(
                key, AgendaDay { pair->appointments, unfiltered, pair->blocks, readProvider(appClockProvider).now() });
    }
}

} // namespace oravela
