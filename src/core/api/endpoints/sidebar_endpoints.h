#pragma once

#include "core/api/api_client_base.h"

namespace oravela {

// Sidebar preference and quick-slot endpoints.
class SidebarEndpoints : public virtual ApiClientBase
{
public:
};

} // namespace oravela
