#pragma once

#include "core/json/json_read.h"
#include "features/agenda/models/agenda_status.h"

#include <QStringList>

namespace oravela {

struct AgendaChipOption;

// Professionals offered as filters: members with an agenda, the agenda professionals, then the names on
// appointments of people who are not members (hidden and excluded names left out); sorted by code point.
QStringList agendaProfessionalChoices(const JsonList& members, const QStringList& agendaProfessionalNames,
    const JsonList& appointments, const QStringList& excludedNames);
// Active rooms and the rooms named by appointments that are not inactive, sorted by code point.
QStringList agendaRoomChoices(
    const JsonList& rooms, const JsonList& appointments, const QStringList& inactiveRoomNames);

enum class AgendaChipKind { professional, room };
// Each choice with its own colour, else the palette colour of its position.
QList<AgendaChipOption> agendaChipOptions(
    const QStringList& choices, const AgendaColorTable& colors, AgendaChipKind kind);

AgendaColorTable agendaProfessionalColors(const JsonList& members);
AgendaColorTable agendaRoomColors(const JsonList& rooms);
AgendaColorTable agendaServiceColors(const JsonList& procedures);

// The banner text when the filters hide every appointment of the period; empty when there is none.
QString agendaFilterHidesAllMessage(int hiddenCount, const QString& periodLabel,
    const std::optional<QString>& professionalName, bool otherFiltersActive);

} // namespace oravela
