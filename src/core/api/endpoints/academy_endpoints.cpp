#include "core/api/endpoints/academy_endpoints.h"

namespace oravela {

} // namespace oravela
