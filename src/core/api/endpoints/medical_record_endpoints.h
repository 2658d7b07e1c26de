#pragma once

#include "core/api/api_client_base.h"

namespace oravela {

// Medical records endpoints.
class MedicalRecordEndpoints : public virtual ApiClientBase
{
public:
};

} // namespace oravela
