#pragma once

#include "core/api/request_failure.h"

namespace oravela {

// The system refuses this program the microphone; callers tell the user in their own words.
class RecordingPermissionException : public PlainFailure
{
public:
    RecordingPermissionException();
};

} // namespace oravela
