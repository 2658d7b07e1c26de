#pragma once

#include "core/api/api_client_base.h"

namespace oravela {

// Health insurer settings endpoints.
class InsurerSettingsEndpoints : public virtual ApiClientBase
{
public:
};

} // namespace oravela
