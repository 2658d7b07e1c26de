#include "core/api/endpoints/access_profile_endpoints.h"

namespace oravela {

} // namespace oravela
