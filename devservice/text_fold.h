#pragma once

#include <QString>

namespace oravela::dev {

// The text without accents and case, so "jose" finds "José".
QString foldedText(const QString& text);
// Only the digits of the text ("123.456-7" → "1234567").
QString digitsOf(const QString& text);

} // namespace oravela::dev
