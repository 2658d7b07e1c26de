#include "core/api/endpoints/dashboard_endpoints.h"

namespace oravela {

} // namespace oravela
