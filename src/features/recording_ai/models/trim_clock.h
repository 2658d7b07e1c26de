#pragma once

#include <QString>

#include <optional>

namespace oravela {

// A clock position in the audio ("45", "12:30", "1:02:03", "0:12,5") in seconds; none for anything else.
// Each piece is digits with an optional "," or "." fraction; pieces after the first stay below 60.
std::optional<double> parseTrimClock(const QString& text);

} // namespace oravela
