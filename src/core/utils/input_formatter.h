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
};

} // namespace oravela
