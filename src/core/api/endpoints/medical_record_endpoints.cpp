#include "core/api/endpoints/medical_record_endpoints.h"

namespace oravela {

} // namespace oravela
