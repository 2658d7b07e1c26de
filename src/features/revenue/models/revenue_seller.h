#pragma once

#include "core/json/json_read.h"

#include <optional>

namespace oravela {

// The name of the member credited with a sale, "—" when none is chosen or none matches.
QString revenueSellerName(const JsonList& members, std::optional<qint64> soldBy);

} // namespace oravela
