#pragma once

#include "core/json/json_read.h"
#include "domain/appointments/appointment_status.h"

#include <QStringList>

namespace oravela {

// Professionals offered as choices: members with an agenda, the agenda professionals, then the names on
// appointments of people who are not members (hidden and excluded names left out); sorted by code point.
QStringList agendaProfessionalChoices(const JsonList& members, const QStringList& agendaProfessionalNames,
    const JsonList& appointments, const QStringList& excludedNames);
// Active rooms and the rooms named by appointments that are not inactive, sorted by code point.
QStringList agendaRoomChoices(
    const JsonList& rooms, const JsonList& appointments, const QStringList& inactiveRoomNames);

AgendaColorTable agendaProfessionalColors(const JsonList& members);
AgendaColorTable agendaRoomColors(const JsonList& rooms);
AgendaColorTable agendaServiceColors(const JsonList& procedures);

} // namespace oravela
