#pragma once

#include "core/api/api_client_base.h"

namespace oravela {

// AI settings endpoints.
class AiSettingsEndpoints : public virtual ApiClientBase
{
public:
};

} // namespace oravela
