#include "core/api/endpoints/integration_endpoints.h"

namespace oravela {

} // namespace oravela
