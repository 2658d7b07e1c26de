#pragma once

namespace oravela {

// How a correction dialog of the report ended: a lost answer may have stored it, so the report is read again.
enum class TimeClockCorrection { dropped, saved, unconfirmed };

} // namespace oravela
