#pragma once

#include "core/api/api_client_base.h"

namespace oravela {

// Treatment plan endpoints.
class TreatmentPlanEndpoints : public virtual ApiClientBase
{
public:
};

} // namespace oravela
