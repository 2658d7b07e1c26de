#pragma once

#include "core/api/api_client_base.h"

namespace oravela {

// Agenda endpoints.
class AgendaEndpoints : public virtual ApiClientBase
{
public:
};

} // namespace oravela
