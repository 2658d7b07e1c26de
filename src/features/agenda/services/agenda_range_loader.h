#pragma once

#include "core/json/json_read.h"
#include "features/agenda/models/agenda_view.h"

#include <QDate>
#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace oravela {

class AgendaMemory;

// The status, professional and room filters of the page.
struct AgendaFilterValues
{
    std::optional<QString> status {};
    std::optional<QString> professional {};
    std::optional<QString> room {};

    bool operator==(const AgendaFilterValues&) const = default;
};

// Everything one load of the page asks for.
struct AgendaLoadRequest
{
    QDate date {};
    AgendaView view = AgendaView::day;
    AgendaFilterValues filters {};
    // Range mode when both are set.
    std::optional<QDate> from {};
    std::optional<QDate> to {};
    // Search mode when set (the text as typed).
    std::optional<QString> search {};

    bool inRange() const { return from.has_value(); }
    bool searching() const { return search.has_value(); }
    // A filter narrows what is shown, so the unfiltered list needs its own request.
    bool narrowed() const;
    std::optional<QDate> dateKey() const;
};

// The appointments and time blocks of one period.
struct AgendaDayPair
{
    JsonList appointments {};
    JsonList blocks {};
};

// A fetch started ahead of the load that will use it, with what it fetched.
struct AgendaPrefetch
{
    QString key {};
    std::optional<QCoro::Task<std::optional<AgendaDayPair>>> task {};
};

// What a load hands the page.
struct AgendaRangeResult
{
    JsonList appointments {};
    // nullopt: the unfiltered request failed and the page keeps its list.
    std::optional<JsonList> unfilteredAppointments {};
    JsonList blocks {};
};

QString agendaPrefetchKey(const QDate& date, AgendaView view, const std::optional<QString>& professional = {});
// The day's appointments and blocks requested together; nullopt as soon as either fails.
QCoro::Task<std::optional<AgendaDayPair>> fetchAgendaPair(QDate date, AgendaView view, AgendaFilterValues filters);
// One reload of the page. `early` (the unfiltered day) and `mine` (the user's own agenda) are start-up
// prefetches, used only when they fetched what this request shows.
QCoro::Task<AgendaRangeResult> loadAgendaRange(
    AgendaLoadRequest request, std::optional<AgendaPrefetch> early = {}, std::optional<AgendaPrefetch> mine = {});

// The day-cache key of one day under the page's scope and filters.
QString agendaDayCacheKey(const QString& scopeKey, const QDate& day, const AgendaFilterValues& filters);
// The page's snapshot key: the day, the view and the three filters ("null" for one not set).
QString agendaSnapshotKey(const QDate& date, AgendaView view, const AgendaFilterValues& filters);
// Fetches the days before and after `date` into the memory, one day after the other, skipping a day
// stored less than a minute ago. Stops quietly at the first failure or when `alive` turns false.
QCoro::Task<> prefetchAgendaNeighbours(
    QString scopeKey, QDate date, AgendaFilterValues filters, std::function<bool()> alive);

} // namespace oravela
