#pragma once

#include "core/api/request_failure.h"

#include <exception>

namespace oravela {

// The system refuses this program the microphone; callers tell the user in their own words.
class RecordingPermissionException : public PlainFailure
{
public:
    RecordingPermissionException();
};

// Whether `error` is the system's refusal of the microphone.
bool isMicrophoneRefusal(std::exception_ptr error);

} // namespace oravela
