#include "core/api/endpoints/appointment_endpoints.h"

namespace oravela {

} // namespace oravela
