#include "core/api/endpoints/prescription_endpoints.h"

namespace oravela {

} // namespace oravela
