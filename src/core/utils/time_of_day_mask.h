#pragma once

#include "core/utils/pattern_mask.h"

namespace oravela {

// The "00:00" mask of a time field that also refuses a digit no time of day can have there: the hours
// 00 to 23, the minutes 00 to 59 ("29:12" cannot be typed or pasted; the key leaves the field as it was).
class TimeOfDayMask : public InputFormatter
{
public:
    TimeOfDayMask();

    TextEditValue formatEdit(const TextEditValue& oldValue, const TextEditValue& newValue) override;
    // The "00:00" shape; a given time it would refuse ("24:00") is shown as it is all the same.
    bool canShow(QStringView text) const override;

    // Whether `digits` (up to four) can begin a time of day.
    static bool canBeginTime(QStringView digits);

private:
    PatternMask m_mask;
};

} // namespace oravela
