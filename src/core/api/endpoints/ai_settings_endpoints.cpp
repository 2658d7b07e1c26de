#include "core/api/endpoints/ai_settings_endpoints.h"

namespace oravela {

} // namespace oravela
