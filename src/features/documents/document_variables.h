#pragma once

#include "features/documents/models/variable_panel_rows.h"

#include <QDateTime>
#include <QJsonObject>

#include <optional>

namespace oravela {

// The values of the document placeholders ("{{nome_paciente}}") for a clinic, the professional who writes
// and a patient; a key without data maps to an empty text. `now` is the moment the dates are read at.
namespace document_variables {

VariableValues buildTokens(const std::optional<QJsonObject>& clinic, const std::optional<QJsonObject>& professional,
    const std::optional<QJsonObject>& patient, const QDateTime& now);

} // namespace document_variables

} // namespace oravela
