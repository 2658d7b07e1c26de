#pragma once

#include "core/utils/text_edit_value.h"

namespace oravela {

// Rewrites each edit of a text field (masks, filters, the currency field). `oldValue` is what the field
// showed before the edit, `newValue` what the edit produced; the result is what the field shows.
class InputFormatter
{
public:
    InputFormatter() = default;
    virtual ~InputFormatter() = default;
    InputFormatter(const InputFormatter&) = delete;
    InputFormatter& operator=(const InputFormatter&) = delete;

    virtual TextEditValue formatEdit(const TextEditValue& oldValue, const TextEditValue& newValue) = 0;

    // Whether the field's form can hold `text` without losing any of it. A stored value of another shape (a
    // phone with an extension, an old free-text date) cannot, and is then shown as it is.
    virtual bool canShow(QStringView text) const
    {
        Q_UNUSED(text);
        return true;
    }
    // What a text the user left in the field is stored as (a phone's digits); the text itself by default.
    virtual QString storedText(const QString& shown) const { return shown; }
};

// One edit of a formatted field. `given` marks a text the program put in (a stored value): it is taken as if
// pasted into the empty field, and shown as it is when the formatter cannot show it or would lose a digit of
// it; so is any edit of such a text that still cannot be shown. Every other edit, a paste too, goes through
// the formatter.
TextEditValue formatFieldEdit(
    InputFormatter& formatter, const TextEditValue& oldValue, const TextEditValue& newValue, bool given);

} // namespace oravela
