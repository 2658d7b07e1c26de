#pragma once

#include "core/api/api_client_base.h"

namespace oravela {

// Partner network, referral, device-import and procedure endpoints.
class NetworkEndpoints : public virtual ApiClientBase
{
public:
};

} // namespace oravela
