#include "core/api/endpoints/notification_endpoints.h"

namespace oravela {

} // namespace oravela
