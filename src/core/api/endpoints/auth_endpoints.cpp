#include "core/api/endpoints/auth_endpoints.h"

namespace oravela {

} // namespace oravela
