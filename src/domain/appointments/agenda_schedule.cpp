/*
 * Turns the agenda's window and interval into slot times, explains a window that cannot be drawn,
 * and widens it around existing records. It also merges room names for display. Times are handled
 * as minutes after midnight, with 1440 for the end of the day.
 */
#include "domain/appointments/agenda_schedule.h"

#include "domain/appointments/service_instants.h"

#include <algorithm>

namespace oravela {

namespace {

// Rounds up for values above zero: 45 by 30 gives 74 / 30 = 2.
int agendaScheduleCeilDiv(int value, int divisor) { return (value + divisor - 1) / divisor; }

} // namespace

QList<QTime> buildAgendaTimeSlots(const AgendaScheduleSettings& settings)
{
    QList<QTime> slotTimes;
    // A step below one minute would never reach the end.
    const int step = std::max(1, settings.intervalMinutes);
    for (int minute = settings.startMinute; minute < settings.endMinute; minute += step) {
        // Minutes outside the day are skipped, not moved: a start of -30 with a step of 60 gives
        // 00:30 first.
        if (minute >= 0 && minute < 24 * 60)
            slotTimes.append(QTime(minute / 60, minute % 60));
    }
    return slotTimes;
}

std::optional<QString> agendaWindowProblem(const AgendaScheduleSettings& settings)
{
    if (settings.startMinute < settings.endMinute)
        return std::nullopt;
    // The hour wraps, so an end of 1440 reads 00:00.
    const auto time = [](int minute) { return QTime(minute / 60 % 24, minute % 60).toString(QStringLiteral("HH:mm")); };
    return QStringLiteral("O horário da agenda vai das %1 às %2, e o fim não vem depois do início: a grade do dia não "
                          "pode ser desenhada com esse horário. Ajuste o início e o fim nas configurações da agenda.")
        .arg(time(settings.startMinute), time(settings.endMinute));
}

AgendaScheduleSettings agendaScheduleCovering(
    const AgendaScheduleSettings& settings, const JsonList& records, const ClinicClock& clock)
{
    const int interval = settings.intervalMinutes;
    // Without a positive interval there is no step to widen by, and the division below would fail
    // on zero.
    if (interval < 1)
        return settings;
    int start = settings.startMinute;
    int end = settings.endMinute;
    for (const QJsonObject& record : records) {
        const auto begins = clinicTimeOf(clock, record, u"starts_at");
        if (!begins)
            continue;
        const int s = minuteOfDay(*begins);
        // Whole intervals keep the slots aligned: with a start of 420 and steps of 30, a record at
        // 06:15 (375) moves the start to 360.
        if (s < start)
            start -= interval * agendaScheduleCeilDiv(start - s, interval);
        // A record without a readable end is taken to last one interval.
        int e = s + interval;
        if (const auto ends = clinicTimeOf(clock, record, u"ends_at")) {
            // Compared as calendar dates: a record past midnight reaches the end of the day.
            const int f = ends->date() == begins->date() ? minuteOfDay(*ends) : 24 * 60;
            e = std::max(e, f);
        }
        if (e > end)
            end += interval * agendaScheduleCeilDiv(e - end, interval);
    }
    // Overshoot past midnight is taken back in whole intervals, so the bounds stay aligned with
    // the configured slots.
    while (start < 0)
        start += interval;
    while (end > 24 * 60)
        end -= interval;
    if (start == settings.startMinute && end == settings.endMinute)
        return settings;
    return settings.withWindow(start, end);
}

QStringList mergeRooms(const QList<QJsonValue>& appointmentRooms, const QStringList& roomNames)
{
    QStringList merged;
    for (const QString& name : roomNames) {
        if (!merged.contains(name))
            merged.append(name);
    }
    for (const QJsonValue& room : appointmentRooms) {
        if (room.isString() && !room.toString().isEmpty() && !merged.contains(room.toString()))
            merged.append(room.toString());
    }
    // Plain QString order, by character code: "Sala 10" comes before "Sala 2".
    std::sort(merged.begin(), merged.end());
    return merged;
}

} // namespace oravela
