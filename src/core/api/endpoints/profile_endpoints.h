#pragma once

#include "core/api/api_client_base.h"

namespace oravela {

// Profile endpoints.
class ProfileEndpoints : public virtual ApiClientBase
{
public:
};

} // namespace oravela
