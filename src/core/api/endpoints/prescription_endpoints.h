#pragma once

#include "core/api/api_client_base.h"

namespace oravela {

// Prescription endpoints.
class PrescriptionEndpoints : public virtual ApiClientBase
{
public:
};

} // namespace oravela
