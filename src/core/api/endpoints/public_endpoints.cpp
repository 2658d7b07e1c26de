#include "core/api/endpoints/public_endpoints.h"

namespace oravela {

} // namespace oravela
