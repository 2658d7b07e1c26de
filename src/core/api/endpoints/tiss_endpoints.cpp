#include "core/api/endpoints/tiss_endpoints.h"

namespace oravela {

} // namespace oravela
