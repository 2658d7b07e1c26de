#pragma once

#include "core/api/api_client_base.h"

namespace oravela {

// Integration settings endpoints.
class IntegrationEndpoints : public virtual ApiClientBase
{
public:
};

} // namespace oravela
