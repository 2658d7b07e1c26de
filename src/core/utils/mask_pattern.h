#pragma once

#include <QString>

namespace oravela {

// Mask patterns: every "0" is a slot for one digit, every other character a literal the mask writes.

// The digits of a text, in order.
QString digitsOf(QStringView text);

// The pattern filled with the digits of `text`: literals are written only while digits remain, so no
// literal follows the last digit ("11" gives "(11" with "(00) 00000-0000"); digits beyond the slots are
// dropped.
QString fillMaskPattern(QStringView pattern, QStringView text);

// How many digits the pattern holds.
int maskSlotCount(QStringView pattern);

// Whether the pattern holds `text` whole: no more digits than its slots, and nothing else but its literals
// and spaces ("2027-02-28" does not fit "00/00/0000").
bool fitsMaskPattern(QStringView pattern, QStringView text);

} // namespace oravela
