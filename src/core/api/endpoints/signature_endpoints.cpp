#include "core/api/endpoints/signature_endpoints.h"

namespace oravela {

} // namespace oravela
