#include "core/api/endpoints/patient_file_endpoints.h"

namespace oravela {

} // namespace oravela
