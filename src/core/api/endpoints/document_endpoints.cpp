#include "core/api/endpoints/document_endpoints.h"

namespace oravela {

} // namespace oravela
