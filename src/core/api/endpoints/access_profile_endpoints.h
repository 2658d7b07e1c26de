#pragma once

#include "core/api/api_client_base.h"

namespace oravela {

// Access endpoints: profiles, requests, restrictions and audit.
class AccessProfileEndpoints : public virtual ApiClientBase
{
public:
};

} // namespace oravela
