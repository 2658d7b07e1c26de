#pragma once

#include "features/documents/models/variable_panel_rows.h"

#include <QString>

namespace oravela {

// "{{key}}" placeholders of a plain message filled from `values`; unknown keys stay as written.
QString fillMessageVariables(const QString& text, const VariableValues& values);

} // namespace oravela
