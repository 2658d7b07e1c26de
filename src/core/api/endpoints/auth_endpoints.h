#pragma once

#include "core/api/api_client_base.h"

namespace oravela {

// Authentication, onboarding and legal endpoints.
class AuthEndpoints : public virtual ApiClientBase
{
public:
};

} // namespace oravela
