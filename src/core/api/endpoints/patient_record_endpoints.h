#pragma once

#include "core/api/api_client_base.h"

namespace oravela {

// Patient record sub-resources.
class PatientRecordEndpoints : public virtual ApiClientBase
{
public:
};

} // namespace oravela
