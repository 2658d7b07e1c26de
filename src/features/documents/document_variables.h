#pragma once

#include "core/json/json_read.h"
#include "features/documents/models/variable_panel_rows.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>

#include <optional>

namespace oravela {

class ClinicClock;

// The values of the document placeholders ("{{nome_paciente}}") for a clinic, the professional who writes
// and a patient; a key without data maps to an empty text. `now` is the moment the dates are read at.
namespace document_variables {

VariableValues buildTokens(const std::optional<QJsonObject>& clinic, const std::optional<QJsonObject>& professional,
    const std::optional<QJsonObject>& patient, const QDateTime& now);

// "{{key}}" filled from `values` in a text, or in rich-text operations (each run keeps its attributes, so a
// value never becomes formatting); a key the table lacks stays as written.
QString applyToText(const QString& text, const VariableValues& values);
QJsonArray applyToOps(const QJsonArray& ops, const VariableValues& values);
// The current consultation's values among the patient's appointments (`now` on the clinic's clock).
VariableValues appointmentTokens(const JsonList& appointments, const QDateTime& now, const ClinicClock& clock);

} // namespace document_variables

} // namespace oravela
