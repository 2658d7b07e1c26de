#include "core/api/endpoints/procedure_catalog_endpoints.h"

namespace oravela {

} // namespace oravela
