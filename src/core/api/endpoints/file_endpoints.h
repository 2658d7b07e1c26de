#pragma once

#include "core/api/api_client_base.h"

namespace oravela {

// Stored files and editor-draft endpoints.
class FileEndpoints : public virtual ApiClientBase
{
public:
};

} // namespace oravela
