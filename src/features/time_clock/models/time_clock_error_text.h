#pragma once

#include <QString>

#include <exception>

namespace oravela {

// The text of a failed time-clock call: the first message of the answer's `errors` (its first field's
// first message), else its `message`, else `fallback`. A failure that is not a service answer whose body is
// a map (no connection, a malformed answer, any other error) gives `fallback`.
QString timeClockErrorText(std::exception_ptr error, const QString& fallback);
// The same for a failed write, said as unconfirmed (unconfirmedSaveText) when its answer was lost: the
// service may have done it.
QString timeClockWriteErrorText(std::exception_ptr error, const QString& fallback);
// The same for a member's setting, where a field error the service gave without a list of messages is still a
// field error: `fallback`, never the answer's general `message`.
QString timeClockSettingErrorText(std::exception_ptr error, const QString& fallback);
// The request got no answer at all (no connection, a time-out): the service may or may not have done it.
bool timeClockFailedWithoutAnswer(std::exception_ptr error);
// The service answered with this status.
bool timeClockFailedWithStatus(std::exception_ptr error, int status);

} // namespace oravela
