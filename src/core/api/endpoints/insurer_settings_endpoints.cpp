#include "core/api/endpoints/insurer_settings_endpoints.h"

namespace oravela {

} // namespace oravela
