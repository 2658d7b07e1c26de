#include "core/api/endpoints/profile_endpoints.h"

namespace oravela {

} // namespace oravela
