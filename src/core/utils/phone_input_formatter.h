#pragma once

#include "core/utils/input_formatter.h"

namespace oravela {

// A Brazilian phone by its number of digits: up to ten in the landline form "(00) 0000-0000", eleven in the
// mobile form "(00) 00000-0000", so a stored landline shows as formatPhone shows it.
class PhoneInputFormatter : public InputFormatter
{
public:
    TextEditValue formatEdit(const TextEditValue& oldValue, const TextEditValue& newValue) override;
};

} // namespace oravela
