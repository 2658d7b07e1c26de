#pragma once

#include "core/api/api_client_base.h"

namespace oravela {

// Document endpoints.
class DocumentEndpoints : public virtual ApiClientBase
{
public:
};

} // namespace oravela
