#pragma once

#include "core/api/api_client_base.h"

namespace oravela {

// Digital signature endpoints.
class SignatureEndpoints : public virtual ApiClientBase
{
public:
};

} // namespace oravela
