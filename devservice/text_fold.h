#pragma once

#include <QString>

namespace oravela::dev {

// The text without accents and case, so "jose" finds "José".
QString foldedText(const QString& text);

} // namespace oravela::dev
