#include "core/api/endpoints/unit_endpoints.h"

namespace oravela {

} // namespace oravela
