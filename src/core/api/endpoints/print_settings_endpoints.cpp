#include "core/api/endpoints/print_settings_endpoints.h"

namespace oravela {

} // namespace oravela
