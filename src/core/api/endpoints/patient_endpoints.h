#pragma once

#include "core/api/api_client_base.h"

namespace oravela {

// Patients core endpoints.
class PatientEndpoints : public virtual ApiClientBase
{
public:
};

} // namespace oravela
