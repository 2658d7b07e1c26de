#pragma once

#include "core/api/api_client_base.h"

namespace oravela {

// Academy, mentorship, support, platform and calendar endpoints.
class AcademyEndpoints : public virtual ApiClientBase
{
public:
};

} // namespace oravela
