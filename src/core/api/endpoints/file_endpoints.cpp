#include "core/api/endpoints/file_endpoints.h"

namespace oravela {

} // namespace oravela
