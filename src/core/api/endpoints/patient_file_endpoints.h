#pragma once

#include "core/api/api_client_base.h"

namespace oravela {

// Patient clinical files.
class PatientFileEndpoints : public virtual ApiClientBase
{
public:
};

} // namespace oravela
