#pragma once

#include <exception>

namespace oravela {

// A developer's line about the recording; the error text goes through the secret redaction.
void logRecordingFailure(const char* prefix, std::exception_ptr error);

} // namespace oravela
