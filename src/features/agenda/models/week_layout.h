#pragma once

#include "core/json/json_read.h"
#include "domain/appointments/agenda_schedule.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QRectF>

namespace oravela {

class ClinicClock;
class ClinicTimeMemo;

struct OverlapSpan
{
    QDateTime start;
    QDateTime end;
};

struct OverlapPlacement
{
    int column = 0;
    int columnCount = 1;
    bool operator==(const OverlapPlacement&) const = default;
};

struct WeekHourRange
{
    int firstHour = 0;
    int hours = 1;
    int gridStartMinute() const { return firstHour * 60; }
};

// A card of a day column, in the column's own coordinates.
struct WeekCard
{
    QJsonObject record;
    bool isBlock = false;
    bool wide = false;
    QDateTime start;
    QDateTime end;
    QRectF rect;
};

constexpr double weekHourHeight = 48.0;

// A place of a day column the keyboard stops at: a card, or a slot no card covers.
struct WeekStop
{
    // The card's index among the day's placed cards; -1 for a free slot.
    qsizetype card = -1;
    int minute = 0;
    // In the column's own coordinates, as the cards' rects.
    QRectF rect;
};

QList<OverlapPlacement> weekOverlapColumns(const QList<OverlapSpan>& spans);
bool weekBlockIsWide(const QJsonObject& block);
QString weekAppointmentSummary(const QJsonObject& appointment, const QDateTime& start, const QDateTime& end);
// The Sunday on or before `date`.
QDate weekFirstDay(const QDate& date);
WeekHourRange weekHourRange(
    const AgendaScheduleSettings& settings, const JsonList& appointments, const ClinicClock& clock);
// The same range from appointments already timed (weekTimedCards).
WeekHourRange weekHourRangeOfCards(const AgendaScheduleSettings& settings, const QList<WeekCard>& appointments);
// The records that have a start as cards with their clinic times, not yet placed, in their order.
QList<WeekCard> weekTimedCards(const JsonList& records, bool isBlock, ClinicTimeMemo& times);
// The day's blocks then appointments as cards with their clinic times, not yet placed.
QList<WeekCard> weekDayCardTimes(
    const QDate& day, const JsonList& appointments, const JsonList& blocks, const ClinicClock& clock);
// Places cards in a column: wide blocks first, then narrow blocks and appointments side by side.
QList<WeekCard> weekPlaceCards(const QList<WeekCard>& cards, const WeekHourRange& range, double columnWidth);
// The cards of one day, timed and placed.
QList<WeekCard> weekDayCards(const QDate& day, const JsonList& appointments, const JsonList& blocks,
    const WeekHourRange& range, double columnWidth, const ClinicClock& clock);
// The day's stops from top to bottom: its placed cards and the slots of `intervalMinutes` none of them covers.
QList<WeekStop> weekDayStops(
    const QList<WeekCard>& placed, const WeekHourRange& range, int intervalMinutes, double columnWidth);
// The slot time a tap at `y` (px from the column's top) points at.
QTime weekSlotAt(double y, const WeekHourRange& range, int intervalMinutes);

} // namespace oravela
