#pragma once

#include "core/api/api_client_base.h"

namespace oravela {

// Units and organization endpoints.
class UnitEndpoints : public virtual ApiClientBase
{
public:
};

} // namespace oravela
