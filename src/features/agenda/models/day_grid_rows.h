#pragma once

#include "core/json/json_read.h"
#include "domain/appointments/agenda_schedule.h"
#include "features/agenda/models/agenda_status.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace oravela {

class ClinicTimeMemo;

class ClinicClock;

enum class AgendaDayGridLayout { full, twin };

// What a day grid shows, fixed for one build.
struct DayGridInput
{
    JsonList appointments;
    JsonList blocks;
    JsonList allAppointments;
    AgendaScheduleSettings settings;
    bool allProfessionals = true;
    std::optional<QString> roomFilter;
    bool perColumn = false;
    AgendaColorTable roomColors;
    AgendaColorTable serviceColors;
};

enum class DayGridRowKind { free, blocked, note, appointment };

// One drawn line of the grid: a free or blocked slot, a block note, or an appointment.
struct DayGridRow
{
    DayGridRowKind kind = DayGridRowKind::free;
    int slotIndex = 0;
    QString label;
    QJsonObject record;
    // Blocked rows: slot rows it stands for; appointments: slot rows covered.
    int span = 1;
    bool oddHour = false;
    // Appointment rows only.
    std::optional<QDateTime> endInstant;
    std::optional<qint64> durationMinutes;
    std::optional<QString> endLabel;
    std::optional<QColor> accent;
    JsonList packageMembers;
    bool collapsed = true;
    // A waiting patient's start of the wait, fixed when the row is drawn anew: the timer counts up from it.
    std::optional<QDateTime> waitingSince;
};

// A block closes the row for everyone shown (clinic-wide, or the one professional or room the grid shows).
bool dayGridBlocksEveryone(const QJsonObject& block, const DayGridInput& input);
// A package row's badge: the total when the package shows as this row, else "position/total".
QString dayGridBadgeText(const DayGridRow& row);
// The mark before that text: stacked layers for a row that stands for the whole package, a chain link for
// one appointment of an expanded package.
QString dayGridBadgeMark(const DayGridRow& row);
// `times`, when given, keeps the clinic times read across builds (a view rebuilding the same day).
QList<DayGridRow> buildDayGridRows(
    const DayGridInput& input, const ClinicClock& clock, ClinicTimeMemo* times = nullptr);

} // namespace oravela
