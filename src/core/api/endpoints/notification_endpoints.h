#pragma once

#include "core/api/api_client_base.h"

namespace oravela {

// Notification, presence, realtime, search, survey and review endpoints.
class NotificationEndpoints : public virtual ApiClientBase
{
public:
};

} // namespace oravela
