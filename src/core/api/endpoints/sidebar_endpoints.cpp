#include "core/api/endpoints/sidebar_endpoints.h"

namespace oravela {

} // namespace oravela
