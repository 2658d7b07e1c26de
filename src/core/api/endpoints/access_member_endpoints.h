#pragma once

#include "core/api/api_client_base.h"

namespace oravela {

// Access endpoints: members and invitations.
class AccessMemberEndpoints : public virtual ApiClientBase
{
public:
};

} // namespace oravela
