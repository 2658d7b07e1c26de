/*
 * Lets the plain digit mask format an edit first, then puts the old value back when digits were
 * added that cannot begin a time.
 */
#include "core/utils/time_of_day_mask.h"

#include "core/utils/app_masks.h"

namespace oravela {

TimeOfDayMask::TimeOfDayMask()
    : m_mask(AppMasks::timePattern)
{
}

bool TimeOfDayMask::canBeginTime(QStringView digits)
{
    // A digit not typed yet reads as 0, so "1" passes, while "24" fails on the hours and "126" on
    // the minutes.
    const auto digit = [&digits](int at) { return digits.size() > at ? digits[at].digitValue() : 0; };
    if (digits.size() > 4)
        return false;
    const int hours = digit(0) * 10 + digit(1);
    return digit(0) <= 2 && (digits.size() < 2 || hours <= 23) && digit(2) <= 5;
}

bool TimeOfDayMask::canShow(QStringView text) const { return m_mask.canShow(text); }

TextEditValue TimeOfDayMask::formatEdit(const TextEditValue& oldValue, const TextEditValue& newValue)
{
    const TextEditValue masked = m_mask.formatEdit(oldValue, newValue);
    const QString digits = AppMasks::strip(masked.text);
    // Deleting is always allowed, even where what is left is no time yet (its field says so).
    if (digits.size() <= AppMasks::strip(oldValue.text).size() || canBeginTime(digits))
        return masked;
    // The mask has already taken the refused edit and must go back with the field.
    m_mask.resetTo(oldValue.text);
    return oldValue;
}

} // namespace oravela
