#include "core/api/endpoints/agenda_endpoints.h"

namespace oravela {

} // namespace oravela
