#pragma once

#include "core/api/api_client_base.h"

namespace oravela {

// Dashboard and experience endpoints.
class DashboardEndpoints : public virtual ApiClientBase
{
public:
};

} // namespace oravela
