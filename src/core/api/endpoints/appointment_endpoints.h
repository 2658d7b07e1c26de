#pragma once

#include "core/api/api_client_base.h"

namespace oravela {

// Appointment endpoints.
class AppointmentEndpoints : public virtual ApiClientBase
{
public:
};

} // namespace oravela
