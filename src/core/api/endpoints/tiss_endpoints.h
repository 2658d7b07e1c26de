#pragma once

#include "core/api/api_client_base.h"

namespace oravela {

// TISS and health-insurer endpoints.
class TissEndpoints : public virtual ApiClientBase
{
public:
};

} // namespace oravela
