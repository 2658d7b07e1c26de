#include "core/api/endpoints/access_member_endpoints.h"

namespace oravela {

} // namespace oravela
