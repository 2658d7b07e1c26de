#pragma once

#include "core/json/json_read.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace oravela {

// The professionals the form names but cannot book: those the caller says are unavailable ("name",
// "reason", the agenda professional's "id") and the active team members whose agenda is switched off
// ("member_id", "role", "name", "reason" "Fora da agenda"). Names already offered or empty are left out.
JsonList unavailableProfessionalInfos(const JsonList& members, const JsonList& unavailable, const QStringList& offered);

// What the tile's badge says: its reason, else "Indisponível".
QString unavailableProfessionalReason(const QJsonObject& info);
// Where the switch is: the member's register or the agenda settings.
QString unavailableProfessionalTip(const QJsonObject& info);
// "Ligar na agenda" for a member, "Reativar" for an agenda professional.
QString reactivateProfessionalLabel(const QJsonObject& info);

} // namespace oravela
