#include "core/api/endpoints/network_endpoints.h"

namespace oravela {

} // namespace oravela
