#include "core/api/endpoints/treatment_plan_endpoints.h"

namespace oravela {

} // namespace oravela
