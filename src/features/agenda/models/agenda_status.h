#pragma once

#include "core/json/json_read.h"
#include "domain/appointments/appointment_status.h"

#include <QColor>
#include <QJsonObject>
#include <QString>

namespace oravela {

// "<reason> · <who>", the reason falling back to "Bloqueado" and who to the room.
QString agendaBlockLabel(const QJsonObject& block, const JsonList& members);
QColor agendaBlockPhraseColor();

} // namespace oravela
