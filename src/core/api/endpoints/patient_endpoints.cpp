#include "core/api/endpoints/patient_endpoints.h"

namespace oravela {

} // namespace oravela
