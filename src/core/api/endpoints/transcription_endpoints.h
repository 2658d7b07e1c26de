#pragma once

#include "core/api/api_client_base.h"

namespace oravela {

// Transcription sessions and voice notes.
class TranscriptionEndpoints : public virtual ApiClientBase
{
public:
};

} // namespace oravela
