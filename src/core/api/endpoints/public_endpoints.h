#pragma once

#include "core/api/api_client_base.h"

namespace oravela {

// Public and pharmacy endpoints.
class PublicEndpoints : public virtual ApiClientBase
{
public:
};

} // namespace oravela
