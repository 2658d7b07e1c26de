/*
 * Walks the digits from the last to the first, doubling every second one, and tests whether the
 * sum divides by ten.
 */
#include "core/utils/luhn.h"

namespace oravela {

bool passesLuhn(QStringView digits)
{
    int sum = 0;
    bool doubled = false;
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        int digit = digits[i].unicode() - u'0';
        if (doubled) {
            digit *= 2;
            // Same as adding the two digits of the product: 7 doubles to 14, which counts as 1 + 4
            // = 5.
            if (digit > 9)
                digit -= 9;
        }
        sum += digit;
        doubled = !doubled;
    }
    return sum % 10 == 0;
}

} // namespace oravela
