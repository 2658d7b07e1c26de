#include "core/api/endpoints/patient_record_endpoints.h"

namespace oravela {

} // namespace oravela
