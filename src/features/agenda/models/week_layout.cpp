/*
 * Computes the geometry of the week view. Records become timed cards, weekHourRangeOfCards finds
 * the hours the grid must span, and weekPlaceCards gives each card a rectangle within one day
 * column, setting overlapping cards side by side. weekDayStops then merges the placed cards with
 * the uncovered slots into one ordered list, and weekSlotAt maps a vertical position back to a
 * time. Cards, stops and positions must share the same WeekHourRange, or they will not line up.
 */
#include "features/agenda/models/week_layout.h"

#include "core/time/clinic_clock.h"
#include "domain/appointments/clinic_time_memo.h"
#include "domain/appointments/service_instants.h"
#include "features/agenda/models/agenda_status.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace oravela {

namespace {

constexpr int weekMinimumCardMinutes = 25;
constexpr double weekMinimumCardHeight = 20.0;
constexpr int weekSummaryNotesLimit = 160;

// The column count is known only once a group of overlapping spans ends, so it is written back to
// all members here. With no members it does nothing.
void closeWeekGroup(QList<OverlapPlacement>& placements, QList<int>& members, QList<QDateTime>& columnEnds)
{
    for (const int index : members)
        placements[index].columnCount = int(columnEnds.size());
    members.clear();
    columnEnds.clear();
}

QString weekTrimmed(const QJsonObject& record, QStringView key) { return readText(record, key).trimmed(); }

// Start and end of a card in clinic time; a missing end lasts half an hour.
std::optional<std::pair<QDateTime, QDateTime>> weekCardTimes(const QJsonObject& record, ClinicTimeMemo& times)
{
    const auto start = times.timeOf(record, u"starts_at");
    if (!start)
        return std::nullopt;
    const auto end = times.timeOf(record, u"ends_at");
    return std::pair { *start, end.value_or(start->addSecs(30 * 60)) };
}

} // namespace

// Gives each span the first free column within its group. With A 9:00-10:00, B 9:30-10:30 and C
// 10:00-11:00, A takes column 0, B column 1, and C reuses 0 since A has ended; all three get a
// count of 2, because B links them. Placements are in the order of the input, not of the sort.
QList<OverlapPlacement> weekOverlapColumns(const QList<OverlapSpan>& spans)
{
    QList<int> order(spans.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&spans](int a, int b) {
        if (spans[a].start != spans[b].start)
            return spans[a].start < spans[b].start;
        // Of spans starting together the longest goes first and so takes the leftmost free column.
        return spans[a].end > spans[b].end;
    });
    QList<OverlapPlacement> placements(spans.size());
    QList<int> members;
    QList<QDateTime> columnEnds;
    QDateTime latestEnd;
    for (const int index : order) {
        const OverlapSpan& span = spans[index];
        // A span starting exactly when the group ends opens a new group: touching is not
        // overlapping.
        if (!members.isEmpty() && span.start >= latestEnd)
            closeWeekGroup(placements, members, columnEnds);
        const auto free = std::find_if(
            columnEnds.begin(), columnEnds.end(), [&span](const QDateTime& end) { return end <= span.start; });
        int column = int(free - columnEnds.begin());
        if (free == columnEnds.end())
            columnEnds.append(span.end);
        else
            *free = span.end;
        placements[index] = { column, 1 };
        // The first member resets latestEnd, so neither its initial null nor the previous group's
        // end carries over.
        if (members.isEmpty() || span.end > latestEnd)
            latestEnd = span.end;
        members.append(index);
    }
    // The loop closes a group only when a later one begins, so the last is still open here.
    closeWeekGroup(placements, members, columnEnds);
    return placements;
}

bool weekBlockIsWide(const QJsonObject& block)
{
    return weekTrimmed(block, u"professional_name").isEmpty() && weekTrimmed(block, u"room").isEmpty();
}

// Builds one line per detail and leaves out empty ones; the line with times and status is always
// present.
QString weekAppointmentSummary(const QJsonObject& appointment, const QDateTime& start, const QDateTime& end)
{
    const QString hhmm = QStringLiteral("HH:mm");
    QStringList lines { start.toString(hhmm) + QStringLiteral(" - ") + end.toString(hhmm) + QStringLiteral("  ")
        + agendaStatusLabel(appointmentStatusOf(appointment)) };
    if (const QString patient = weekTrimmed(appointment, u"patient_name"); !patient.isEmpty())
        lines.append(patient);
    if (const QString service = appointmentServiceLabel(appointment); !service.isEmpty())
        lines.append(service);
    if (const QString professional = weekTrimmed(appointment, u"professional_name"); !professional.isEmpty())
        lines.append(QStringLiteral("Profissional: ") + professional);
    if (const QString room = weekTrimmed(appointment, u"room"); !room.isEmpty())
        lines.append(QStringLiteral("Sala: ") + room);
    if (QString notes = weekTrimmed(appointment, u"notes"); !notes.isEmpty()) {
        // Notes over 160 characters are cut to 160 plus an ellipsis.
        if (notes.size() > weekSummaryNotesLimit)
            notes = notes.left(weekSummaryNotesLimit) + QStringLiteral("…");
        lines.append(QStringLiteral("Obs.: ") + notes);
    }
    return lines.join(u'\n');
}

// Weeks begin on Sunday: its dayOfWeek of 7 becomes 0, while a Wednesday (3) goes back three days.
QDate weekFirstDay(const QDate& date) { return date.addDays(-(date.dayOfWeek() % 7)); }

WeekHourRange weekHourRange(
    const AgendaScheduleSettings& settings, const JsonList& appointments, const ClinicClock& clock)
{
    ClinicTimeMemo times(clock);
    return weekHourRangeOfCards(settings, weekTimedCards(appointments, false, times));
}

// Starts from the configured hours and only ever widens them. Settings of 8:30 to 18:10 give hours
// 8 to 19, as the start rounds down and (1090+59)/60 is 19. The result spans at least one hour, so
// the grid never has zero height.
WeekHourRange weekHourRangeOfCards(const AgendaScheduleSettings& settings, const QList<WeekCard>& appointments)
{
    int firstHour = settings.startMinute / 60;
    int lastHour = (settings.endMinute + 59) / 60;
    for (const WeekCard& card : appointments) {
        const QDateTime& start = card.start;
        const QDateTime& end = card.end;
        firstHour = std::min(firstHour, start.time().hour());
        // An end on another day fills the grid to 24. On the same day, 19:00 needs hour 19 and
        // 19:05 needs 20.
        int endHour = 24;
        if (end.date() == start.date())
            endHour = end.time().minute() == 0 ? end.time().hour() : end.time().hour() + 1;
        lastHour = std::max(lastHour, std::min(endHour, 24));
    }
    return { firstHour, std::max(1, lastHour - firstHour) };
}

// Records without a readable start are dropped. The rectangles stay empty until weekPlaceCards
// fills them.
QList<WeekCard> weekTimedCards(const JsonList& records, bool isBlock, ClinicTimeMemo& times)
{
    QList<WeekCard> cards;
    cards.reserve(records.size());
    for (const QJsonObject& record : records) {
        if (const auto span = weekCardTimes(record, times))
            cards.append({ record, isBlock, isBlock && weekBlockIsWide(record), span->first, span->second, {} });
    }
    return cards;
}

QList<WeekCard> weekDayCardTimes(
    const QDate& day, const JsonList& appointments, const JsonList& blocks, const ClinicClock& clock)
{
    ClinicTimeMemo times(clock);
    QList<WeekCard> cards;
    for (const WeekCard& card : weekTimedCards(blocks, true, times) + weekTimedCards(appointments, false, times)) {
        // A card belongs to the day it starts on, so one running past midnight is not repeated the
        // next day.
        if (card.start.date() == day)
            cards.append(card);
    }
    return cards;
}

// Wide cards take the full column width and stay out of the overlap layout, so they do not narrow
// the others. They come first in the result, which can differ from the input order.
QList<WeekCard> weekPlaceCards(const QList<WeekCard>& cards, const WeekHourRange& range, double columnWidth)
{
    const double height = range.hours * weekHourHeight;
    const auto geometry = [&](const QDateTime& start, const QDateTime& end) {
        const double top
            = std::clamp((minuteOfDay(start) - range.gridStartMinute()) / 60.0 * weekHourHeight, 0.0, height);
        // Near the bottom of the grid less than the minimum height may remain; raising the limit
        // keeps std::clamp's bounds in order.
        const double space = std::max(weekMinimumCardHeight, height - top);
        const double tall
            = std::clamp(wholeMinutesBetween(start, end) / 60.0 * weekHourHeight, weekMinimumCardHeight, space);
        return std::pair { top, tall };
    };
    QList<WeekCard> wide;
    QList<WeekCard> placed;
    for (const WeekCard& card : cards)
        (card.wide ? wide : placed).append(card);
    QList<OverlapSpan> spans;
    // For columns a card counts as at least 25 minutes, since short ones are drawn at a minimum
    // height. A card from 9:00 to 9:10 counts until 9:25, so one starting at 9:15 goes beside it.
    for (const WeekCard& card : placed)
        spans.append({ card.start, std::max(card.end, card.start.addSecs(weekMinimumCardMinutes * 60)) });
    const QList<OverlapPlacement> columns = weekOverlapColumns(spans);
    for (WeekCard& card : wide) {
        const auto [top, tall] = geometry(card.start, card.end);
        card.rect = QRectF(1, top, columnWidth - 2, tall);
    }
    for (qsizetype i = 0; i < placed.size(); ++i) {
        const auto [top, tall] = geometry(placed[i].start, placed[i].end);
        const double column = columnWidth / columns[i].columnCount;
        // One unit is left on each side: in a 300-wide column split in two, the second card starts
        // at 151 and is 148 wide.
        placed[i].rect = QRectF(columns[i].column * column + 1, top, column - 2, tall);
    }
    return wide + placed;
}

QList<WeekCard> weekDayCards(const QDate& day, const JsonList& appointments, const JsonList& blocks,
    const WeekHourRange& range, double columnWidth, const ClinicClock& clock)
{
    return weekPlaceCards(weekDayCardTimes(day, appointments, blocks, clock), range, columnWidth);
}

// A stop carries the card's index in placed, or -1 for a free slot. The indexes hold only for that
// same list in that order.
QList<WeekStop> weekDayStops(
    const QList<WeekCard>& placed, const WeekHourRange& range, int intervalMinutes, double columnWidth)
{
    QList<WeekStop> stops;
    for (qsizetype i = 0; i < placed.size(); ++i)
        stops.append({ i, minuteOfDay(placed[i].start), placed[i].rect });
    const int interval = std::max(1, intervalMinutes);
    const int gridEnd = range.gridStartMinute() + range.hours * 60;
    const double slotHeight = interval / 60.0 * weekHourHeight;
    // The first slot is the first multiple of the interval, counted from midnight, at or after the
    // grid's start: from 480 with steps of 50, (480+49)/50*50 gives 500, or 8:20.
    for (int minute = (range.gridStartMinute() + interval - 1) / interval * interval; minute < gridEnd;
         minute += interval) {
        const double top = (minute - range.gridStartMinute()) / 60.0 * weekHourHeight;
        // The last slot is cut at the grid's bottom when the interval does not divide the hours
        // evenly.
        const QRectF slot(1, top, columnWidth - 2, std::min(slotHeight, range.hours * weekHourHeight - top));
        const bool covered = std::any_of(placed.begin(), placed.end(), [&slot](const WeekCard& card) {
            // Strict comparisons: a card that merely touches a slot's edge leaves it free.
            return card.rect.top() < slot.bottom() && card.rect.bottom() > slot.top();
        });
        if (!covered)
            stops.append({ -1, minute, slot });
    }
    // Top to bottom, and side by side from the left.
    std::stable_sort(stops.begin(), stops.end(), [](const WeekStop& a, const WeekStop& b) {
        return a.rect.top() != b.rect.top() ? a.rect.top() < b.rect.top() : a.rect.left() < b.rect.left();
    });
    return stops;
}

// Rounds down to a slot counted from midnight: in a grid from 8:00 with 30-minute steps, 1.7 hours
// down is minute 582, slot 19, so 9:30. Positions outside the day clamp to 0:00 or 23:59, which
// keeps the QTime valid.
QTime weekSlotAt(double y, const WeekHourRange& range, int intervalMinutes)
{
    const int interval = std::max(1, intervalMinutes);
    const double minute = range.gridStartMinute() + y / weekHourHeight * 60.0;
    const int slot = int(std::floor(minute / interval));
    const int slotMinute = std::clamp(slot * interval, 0, 24 * 60 - 1);
    return QTime(slotMinute / 60, slotMinute % 60);
}

} // namespace oravela
