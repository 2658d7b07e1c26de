#pragma once

#include "core/utils/input_formatter.h"

namespace oravela {

// The typed-date field of the date-range dialog: up to 8 digits with "/" after the 2nd and 4th unless that
// digit is the last one; a deleted "/" comes back at once and the caret goes to the end.
class DateSlashFormatter : public InputFormatter
{
public:
    TextEditValue formatEdit(const TextEditValue& oldValue, const TextEditValue& newValue) override;
    bool canShow(QStringView text) const override;
};

} // namespace oravela
