#include "core/api/endpoints/transcription_endpoints.h"

namespace oravela {

} // namespace oravela
