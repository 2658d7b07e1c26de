#pragma once

#include "core/utils/input_formatter.h"

#include <memory>

class QLineEdit;

namespace oravela {

// Makes `edit` show every change through `formatter` (masks, filters, the currency field): typing,
// pasting, deleting and setText alike, so the field never shows an unformatted text. The field keeps the
// formatter alive (a new one is owned by it; a shared one of AppMasks lives for the whole run).
void installInputFormatter(QLineEdit* edit, std::shared_ptr<InputFormatter> formatter);

// Puts `text` into a formatted field as if pasted into it empty, caret at the end.
void setMaskedText(QLineEdit* edit, const QString& text);

} // namespace oravela
