#pragma once

#include "core/json/json_read.h"
#include "features/documents/models/variable_panel_rows.h"

#include <QDateTime>
#include <QJsonArray>
#include <QString>

namespace oravela {

class ClinicClock;

// Filling "{{key}}" placeholders with a value table. A placeholder is two braces, optional white space, a
// key of ASCII letters, digits, "_" and ".", optional white space and two braces; one whose key the table
// lacks stays exactly as written, and a value is never expanded again.
namespace placeholder_fill {

QString applyToText(const QString& text, const VariableValues& values);
// The same over rich-text operations (table embeds included); each run keeps its attributes, and the
// input is not changed. Elements that are not maps are dropped.
QJsonArray applyToOps(const QJsonArray& ops, const VariableValues& values);

// The values of the current consultation among the patient's appointments, read on the clinic's clock
// (`now` is a clinic wall-clock value): today's latest started one, else today's first, else the last one
// before today; cancelled and missed ones never count. Empty when none qualifies.
VariableValues appointmentTokens(const JsonList& appointments, const QDateTime& now, const ClinicClock& clock);

} // namespace placeholder_fill

} // namespace oravela
