#pragma once

#include "core/json/json_read.h"

#include <QHash>
#include <QString>

#include <optional>

namespace oravela {

class ClinicClock;

// Appointment id → package key ("p:…" for a patient's day, "g:…" for a service group).
QHash<QString, QString> agendaGroupKeys(const JsonList& items, const ClinicClock& clock, bool perColumn = false);
// The items in order, keeping only the first of each package.
JsonList collapseAgendaGroups(const JsonList& items, const ClinicClock& clock, bool perColumn = false);
// The end (UTC ISO-8601) of the back-to-back chain the appointment stands for, when it runs past its own end.
std::optional<QString> packageChainEnd(const QJsonObject& appointment, const JsonList& members);
// Members ordered by their parsed start; unreadable starts go last, in their order.
JsonList sortedByStart(JsonList items);
// The record's `id` as text ("" when absent).
QString agendaRecordId(const QJsonObject& record);

} // namespace oravela
