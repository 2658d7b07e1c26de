#pragma once

#include "core/json/json_read.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

namespace oravela {

// The catalogues the agenda and its appointment forms choose from.
struct AgendaReferenceData
{
    JsonList members {};
    JsonList procedures {};
    JsonList rooms {};
    JsonList procedureCategories {};
    QStringList inactiveRoomNames {};
    QStringList agendaProfessionalNames {};
    // Keyed by the trimmed professional name.
    QHash<QString, QString> defaultRoomByProfessional {};
    // Inactive professionals as {"id", "name", "reason": "Inativo"}.
    JsonList unavailableProfessionals {};
};

// A catalogue that could not be read offers nothing rather than stopping the screen that lists it.
QCoro::Task<JsonList> catalogueOrEmpty(QCoro::Task<JsonList> task);
// The six catalogues at once; one that fails is an empty list, so this never fails.
QCoro::Task<AgendaReferenceData> loadAgendaReferenceData();
// Derives the professional and room fields from the raw lists.
AgendaReferenceData buildAgendaReferenceData(JsonList members, JsonList procedures, JsonList rooms,
    JsonList professionals, JsonList categories, const JsonList& inactiveRooms);

} // namespace oravela
