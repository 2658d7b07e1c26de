#pragma once

#include <QString>

#include <optional>

namespace oravela {

// What a screen shows for a value the program could not read: never 0, never the raw value.
inline const QString unknownValueText = QStringLiteral("—");

// A count as a figure ("1.234"), or unknownValueText for one the program could not read (readCount), so
// that no screen turns an unreadable count into 0 and reassures with it.
QString countText(std::optional<qint64> count);

} // namespace oravela
