#include "core/utils/phone_input_formatter.h"

#include "core/utils/app_masks.h"
#include "core/utils/mask_pattern.h"
#include "core/utils/stateless_digit_mask.h"

namespace oravela {

TextEditValue PhoneInputFormatter::formatEdit(const TextEditValue& oldValue, const TextEditValue& newValue)
{
    const bool mobile = digitsOf(newValue.text).size() > 10;
    return StatelessDigitMask(mobile ? AppMasks::mobilePattern : AppMasks::landlinePattern)
        .formatEdit(oldValue, newValue);
}

} // namespace oravela
