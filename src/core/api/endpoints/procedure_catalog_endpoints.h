#pragma once

#include "core/api/api_client_base.h"

namespace oravela {

// Procedure catalogue and pricing endpoints.
class ProcedureCatalogEndpoints : public virtual ApiClientBase
{
public:
};

} // namespace oravela
