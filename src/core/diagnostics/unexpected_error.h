#pragma once

#include <exception>

namespace oravela {

// Where a failure that no screen handles ends up: the crash reporter of the current scope (secrets
// redacted) and the log. Never throws, and does nothing harmful when no scope is installed.
void reportUnexpectedError(std::exception_ptr error) noexcept;

} // namespace oravela
