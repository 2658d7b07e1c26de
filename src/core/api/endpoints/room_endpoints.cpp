#include "core/api/endpoints/room_endpoints.h"

namespace oravela {

} // namespace oravela
