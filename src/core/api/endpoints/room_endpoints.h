#pragma once

#include "core/api/api_client_base.h"

namespace oravela {

// Rooms, agenda professionals and telemedicine endpoints.
class RoomEndpoints : public virtual ApiClientBase
{
public:
};

} // namespace oravela
