#pragma once

#include "core/json/json_read.h"
#include "domain/appointments/agenda_schedule.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace oravela {

class ClinicClock;

// `unchecked`: the day's agenda is not loaded, so the slot cannot be offered as free.
enum class OccurrenceSlotState { free, busy, blocked, offHours, unchecked };

struct OccurrenceSlot
{
    QDateTime start {};
    OccurrenceSlotState state = OccurrenceSlotState::unchecked;
    QString reason {};
};

// What the slot picker knows of one day; absent members were not loaded (or failed).
struct OccurrenceSlotSources
{
    std::optional<JsonList> appointments {};
    std::optional<JsonList> blocks {};
    std::optional<JsonList> workIntervals {};
    JsonList roomObjects {};
    // Below 1: the agenda interval.
    int durationMinutes = 0;
};

struct OccurrenceSlotFilters
{
    std::optional<QString> professional {};
    std::optional<QString> room {};
    bool checkProfessionalSchedule = true;
};

// The state of the slot starting at `start` (clinic wall-clock) under the filters.
OccurrenceSlot evaluateOccurrenceSlot(const OccurrenceSlotSources& sources, const AgendaScheduleSettings& settings,
    const ClinicClock& clock, const QDateTime& start, const OccurrenceSlotFilters& filters);
// Every slot of the day, the window widened so that no appointment of the day falls outside it.
QList<OccurrenceSlot> occurrenceDaySlots(const OccurrenceSlotSources& sources, const AgendaScheduleSettings& settings,
    const ClinicClock& clock, const QDate& day, const OccurrenceSlotFilters& filters);
// The free starts nearest to `reference`, at most `limit`.
QList<QDateTime> nearestFreeSlots(const QList<OccurrenceSlot>& daySlots, const QDateTime& reference, int limit = 3);

} // namespace oravela
