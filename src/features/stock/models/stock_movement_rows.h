#pragma once

#include "core/json/json_read.h"

#include <QString>

namespace oravela {

// The label of a movement type ("consumption" → "Uso em atendimento"); another type as it is.
QString stockMovementTypeLabel(const QString& type);
// The movements with their shown texts under "_"-prefixed keys (date and time on the clinic's clock,
// quantities with the decimal comma, "—" for what is missing).
JsonList stockMovementRows(const JsonList& movements);

} // namespace oravela
