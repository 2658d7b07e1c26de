#pragma once

#include "core/json/json_read.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>

#include <optional>

namespace oravela {

class ClinicClock;

// The agenda's opening window (minutes after midnight, end excluded) and slot length.
struct AgendaScheduleSettings
{
    int startMinute = 420;
    int endMinute = 1200;
    int intervalMinutes = 30;

    AgendaScheduleSettings withWindow(int start, int end) const { return { start, end, intervalMinutes }; }
    bool operator==(const AgendaScheduleSettings&) const = default;
};

// How the agenda's settings dialog ended: the hours it stored, or, left after a save of them whose answer
// was lost, that the service may hold new hours (the agenda reads them again).
struct AgendaSettingsAnswer
{
    std::optional<AgendaScheduleSettings> saved;
    bool unconfirmed = false;
};

QList<QTime> buildAgendaTimeSlots(const AgendaScheduleSettings& settings);
// Why a day grid cannot be drawn from the window (its end not after its start), in the words the agenda
// shows; nothing when it can.
std::optional<QString> agendaWindowProblem(const AgendaScheduleSettings& settings);
// The window widened by whole intervals until every record's clinic start and end fit in the day.
AgendaScheduleSettings agendaScheduleCovering(
    const AgendaScheduleSettings& settings, const JsonList& records, const ClinicClock& clock);
QStringList mergeRooms(const QList<QJsonValue>& appointmentRooms, const QStringList& roomNames);

} // namespace oravela
