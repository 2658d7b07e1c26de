#pragma once

#include "core/api/api_client_base.h"

namespace oravela {

// Print template, contract and record settings endpoints.
class PrintSettingsEndpoints : public virtual ApiClientBase
{
public:
};

} // namespace oravela
