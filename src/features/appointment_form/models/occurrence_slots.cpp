/*
 * Works out which start times of a day are free and gives a reason for those that are not. A slot
 * is held against bookings, then blocks, then the professional's hours, then the room's hours, and
 * the first hit decides its state and reason. The day's grid runs that test for each start, and
 * the nearest free starts are picked from the grid's result. Times are compared as local-flagged
 * values carrying the clinic's wall clock, so starts passed in must be made the same way.
 */
#include "features/appointment_form/models/occurrence_slots.h"

#include "core/time/clinic_clock.h"
#include "core/time/time_of_day.h"
#include "domain/appointments/service_instants.h"

#include <QStringList>

#include <algorithm>
#include <cstdlib>

namespace oravela {

namespace {

struct SlotWindow
{
    QDateTime start;
    QDateTime end;
};

// Touching windows do not overlap: 09:00–10:00 and 10:00–11:00 can stand side by side.
bool slotOverlaps(const SlotWindow& a, const SlotWindow& b) { return a.start < b.end && a.end > b.start; }

// Edges may coincide: 08:00–12:00 holds 11:00–12:00 but not 11:30–12:30.
bool slotHolds(const SlotWindow& outer, const SlotWindow& inner)
{
    return outer.start <= inner.start && inner.end <= outer.end;
}

// A schedule's time of day on the slot's day; "24:00" runs into the next day.
std::optional<QDateTime> slotWindowTime(const QDate& day, const QString& text)
{
    const std::optional<int> minute = parseMinuteOfDay(text);
    return minute ? std::optional(QDateTime(day, QTime(0, 0)).addSecs(qint64(*minute) * 60)) : std::nullopt;
}

std::optional<SlotWindow> slotWindowOf(const QDate& day, const QString& from, const QString& to)
{
    const std::optional<QDateTime> start = slotWindowTime(day, from);
    const std::optional<QDateTime> end = slotWindowTime(day, to);
    // A window missing either end is no window, and the callers pass over such an entry.
    if (!start || !end)
        return std::nullopt;
    return SlotWindow { *start, *end };
}

// A record's time as the picker's own wall-clock values are made: fields flagged local. The clinic clock flags
// its fields UTC when the clinic has an offset; compared as instants, the two would differ by the computer's
// own offset.
std::optional<QDateTime> slotRecordTime(const ClinicClock& clock, const QJsonObject& record, QStringView key)
{
    const std::optional<QDateTime> wall = clinicTimeOf(clock, record, key);
    if (!wall)
        return std::nullopt;
    return QDateTime(wall->date(), wall->time());
}

int slotDuration(const OccurrenceSlotSources& sources, const AgendaScheduleSettings& settings)
{
    return sources.durationMinutes >= 1 ? sources.durationMinutes : settings.intervalMinutes;
}

std::optional<OccurrenceSlot> slotBusy(const OccurrenceSlotSources& sources, const AgendaScheduleSettings& settings,
    const ClinicClock& clock, const SlotWindow& slot, const OccurrenceSlotFilters& filters)
{
    for (const QJsonObject& appointment : *sources.appointments) {
        // Only a cancelled appointment gives its time back; every other status still occupies it.
        if (readText(appointment, u"status") == u"cancelled")
            continue;
        const std::optional<QDateTime> start = slotRecordTime(clock, appointment, u"starts_at");
        if (!start)
            continue;
        // Without a readable end the appointment is taken to last as long as the slot being
        // tested: a 09:00 start with a 30-minute duration holds the time until 09:30.
        const QDateTime end = slotRecordTime(clock, appointment, u"ends_at")
                                  .value_or(start->addSecs(qint64(slotDuration(sources, settings)) * 60));
        // Sharing either the professional or the room is enough to clash. With neither filter set
        // no appointment matches, so the slot is never busy.
        const bool mine = (filters.professional && readText(appointment, u"professional_name") == *filters.professional)
            || (filters.room && readText(appointment, u"room") == *filters.room);
        if (!mine || !slotOverlaps({ *start, end }, slot))
            continue;
        QStringList parts { readText(appointment, u"patient_name").trimmed(),
            readText(appointment, u"room").trimmed() };
        // Removes blank names so that no separator is left dangling; with both blank the reason
        // falls back to "Ocupado".
        parts.removeAll(QString());
        return OccurrenceSlot { slot.start, OccurrenceSlotState::busy,
            parts.isEmpty() ? QStringLiteral("Ocupado") : parts.join(QStringLiteral(" \u00B7 ")) };
    }
    return std::nullopt;
}

std::optional<OccurrenceSlot> slotBlocked(const OccurrenceSlotSources& sources, const ClinicClock& clock,
    const SlotWindow& slot, const OccurrenceSlotFilters& filters)
{
    for (const QJsonObject& block : *sources.blocks) {
        const std::optional<QDateTime> start = slotRecordTime(clock, block, u"starts_at");
        const std::optional<QDateTime> end = slotRecordTime(clock, block, u"ends_at");
        if (!start || !end || !slotOverlaps({ *start, *end }, slot))
            continue;
        const QString professional = readText(block, u"professional_name").trimmed();
        const QString room = readText(block, u"room").trimmed();
        // A block that names a professional or a room applies only when the filter names the same
        // one, and one that names both needs both to match. A block that names neither closes the
        // time for everyone. An unset filter becomes an empty string, which cannot equal a
        // non-blank name.
        if (!professional.isEmpty() && professional != filters.professional.value_or(QString()))
            continue;
        if (!room.isEmpty() && room != filters.room.value_or(QString()))
            continue;
        const QString reason = readText(block, u"reason").trimmed();
        return OccurrenceSlot { slot.start, OccurrenceSlotState::blocked,
            reason.isEmpty() ? QStringLiteral("Bloqueado") : QStringLiteral("Bloqueado \u00B7 ") + reason };
    }
    return std::nullopt;
}

std::optional<QString> professionalOffReason(const JsonList& intervals, const SlotWindow& slot)
{
    // No intervals at all means no working hours to hold the slot to. A list that merely lacks
    // this weekday is different: it falls through to "Fora do expediente".
    if (intervals.isEmpty())
        return std::nullopt;
    // Qt numbers Monday 1 to Sunday 7; the remainder turns Sunday into 0 and leaves the other days
    // as they are, which is how day_of_week is matched here.
    const int weekday = slot.start.date().dayOfWeek() % 7;
    JsonList day;
    // An entry without a numeric day reads as -1 and so matches no weekday.
    for (const QJsonObject& interval : intervals)
        if (interval.value("day_of_week").toInt(-1) == weekday)
            day.append(interval);
    // Unavailable entries go first because a break must win over the working window around it:
    // with 08:00–18:00 open and 12:00–13:00 off, an 11:30–12:30 slot is refused here although the
    // second pass would accept it.
    for (const QJsonObject& entry : day) {
        if (entry.value("is_available").toBool(true))
            continue;
        const auto window
            = slotWindowOf(slot.start.date(), readText(entry, u"start_time"), readText(entry, u"end_time"));
        if (window && slotOverlaps(*window, slot)) {
            const QString reason = readText(entry, u"reason").trimmed();
            return reason.isEmpty() ? QStringLiteral("Bloqueado na semana")
                                    : QStringLiteral("Bloqueado \u00B7 ") + reason;
        }
    }
    // A single available window must hold the whole slot; adjoining ones are not joined, so
    // 08:00–12:00 plus 12:00–18:00 does not admit 11:30–12:30.
    for (const QJsonObject& entry : day) {
        const auto window
            = slotWindowOf(slot.start.date(), readText(entry, u"start_time"), readText(entry, u"end_time"));
        if (entry.value("is_available").toBool(true) && window && slotHolds(*window, slot))
            return std::nullopt;
    }
    return QStringLiteral("Fora do expediente");
}

QString roomWeekdayKey(const QDate& date)
{
    static const QStringList keys { QStringLiteral("monday"), QStringLiteral("tuesday"), QStringLiteral("wednesday"),
        QStringLiteral("thursday"), QStringLiteral("friday"), QStringLiteral("saturday"), QStringLiteral("sunday") };
    // The keys start on Monday, so day 1 is index 0. The date must be valid, as an invalid one has
    // day 0 and would index -1.
    return keys.at(date.dayOfWeek() - 1);
}

std::optional<QString> roomOffReason(const JsonList& rooms, const QString& room, const SlotWindow& slot)
{
    const auto record = std::find_if(
        rooms.cbegin(), rooms.cend(), [&room](const QJsonObject& r) { return readText(r, u"name") == room; });
    // A room that is not listed, or has no schedule, is not restricted. Once there is a schedule,
    // a weekday without entries counts as closed, because nothing sets `held`.
    if (record == rooms.cend() || !record->value("schedule").isObject()
        || record->value("schedule").toObject().isEmpty())
        return std::nullopt;
    bool held = false;
    bool blocked = false;
    // The whole list is read before deciding, so the order of entries does not matter and an
    // overlapping block beats a window that holds the slot.
    for (const QJsonObject& entry : readList(record->value("schedule").toObject(), roomWeekdayKey(slot.start.date()))) {
        if (!entry.contains("start") || !entry.contains("end"))
            continue;
        const auto window = slotWindowOf(slot.start.date(), readText(entry, u"start"), readText(entry, u"end"));
        if (!window)
            continue;
        if (entry.value("block").toBool())
            blocked = blocked || slotOverlaps(*window, slot);
        else
            held = held || slotHolds(*window, slot);
    }
    if (!held || blocked)
        return QStringLiteral("Sala fechada");
    return std::nullopt;
}

} // namespace

OccurrenceSlot evaluateOccurrenceSlot(const OccurrenceSlotSources& sources, const AgendaScheduleSettings& settings,
    const ClinicClock& clock, const QDateTime& start, const OccurrenceSlotFilters& filters)
{
    // Without the day's appointments and blocks nothing is known: never offer the slot as free.
    if (!sources.appointments || !sources.blocks)
        return { start, OccurrenceSlotState::unchecked, QStringLiteral("Não verificado") };
    const SlotWindow slot { start, start.addSecs(qint64(slotDuration(sources, settings)) * 60) };
    if (std::optional<OccurrenceSlot> busy = slotBusy(sources, settings, clock, slot, filters))
        return *busy;
    if (std::optional<OccurrenceSlot> blocked = slotBlocked(sources, clock, slot, filters))
        return *blocked;
    // Hours that were not loaded do not rule the slot out, unlike missing appointments or blocks.
    // Turning this check off leaves the bookings and blocks in force.
    if (filters.checkProfessionalSchedule && filters.professional && sources.workIntervals)
        if (std::optional<QString> reason = professionalOffReason(*sources.workIntervals, slot))
            return { start, OccurrenceSlotState::offHours, *reason };
    if (filters.room)
        if (std::optional<QString> reason = roomOffReason(sources.roomObjects, *filters.room, slot))
            return { start, OccurrenceSlotState::offHours, *reason };
    return { start, OccurrenceSlotState::free, {} };
}

QList<OccurrenceSlot> occurrenceDaySlots(const OccurrenceSlotSources& sources, const AgendaScheduleSettings& settings,
    const ClinicClock& clock, const QDate& day, const OccurrenceSlotFilters& filters)
{
    // The widened window only shapes the grid; each slot is still judged with the settings as
    // given.
    const AgendaScheduleSettings window
        = sources.appointments ? agendaScheduleCovering(settings, *sources.appointments, clock) : settings;
    QList<OccurrenceSlot> found;
    for (const QTime& time : buildAgendaTimeSlots(window))
        found.append(evaluateOccurrenceSlot(sources, settings, clock, QDateTime(day, time), filters));
    return found;
}

QList<QDateTime> nearestFreeSlots(const QList<OccurrenceSlot>& daySlots, const QDateTime& reference, int limit)
{
    QList<QDateTime> free;
    for (const OccurrenceSlot& slot : daySlots)
        if (slot.state == OccurrenceSlotState::free)
            free.append(slot.start);
    // Distance is in whole minutes, before or after alike. The stable sort keeps ties in grid
    // order: for a 10:00 reference, 09:30 comes before 10:30 when the day is listed in time order.
    std::stable_sort(free.begin(), free.end(), [&reference](const QDateTime& a, const QDateTime& b) {
        return std::llabs(reference.secsTo(a) / 60) < std::llabs(reference.secsTo(b) / 60);
    });
    // The result runs by closeness, not by time of day, and is shorter than `limit` when fewer
    // starts are free.
    return free.mid(0, limit);
}

} // namespace oravela
