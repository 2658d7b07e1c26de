#pragma once

#include "core/utils/input_formatter.h"

#include <memory>

class QLineEdit;

namespace oravela {

// Makes `edit` show every change through `formatter` (masks, filters, the currency field): typing,
// pasting, deleting and setText alike. The field keeps the formatter alive (a new one is owned by it; a
// shared one of AppMasks lives for the whole run).
// A text the program puts in (setText, setMaskedText: a stored value) shows in the field's form, or as it is
// when that form cannot hold it whole, and formattedFieldValue gives it back unchanged while the user leaves
// it so.
void installInputFormatter(QLineEdit* edit, std::shared_ptr<InputFormatter> formatter);

// Puts `text` into a formatted field as if pasted into it empty, caret at the end.
void setMaskedText(QLineEdit* edit, const QString& text);

// What a formatted field holds for saving: the text it was given, exactly, while it shows that text as it
// did; once the user changed it, the formatter's stored form of what it shows (a phone's digits). A field
// without a formatter answers its text.
QString formattedFieldValue(const QLineEdit* edit);
// Whether the field shows something else than the text it was last given.
bool formattedFieldEdited(const QLineEdit* edit);

} // namespace oravela
