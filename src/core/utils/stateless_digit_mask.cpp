/*
 * Rebuilds the masked text from the digits of the edited text alone, ignoring the old value. The
 * caret is carried over as a count of digits before it, since literals may appear or vanish around
 * it.
 */
#include "core/utils/stateless_digit_mask.h"

#include "core/utils/mask_pattern.h"

#include <algorithm>

namespace oravela {

namespace {

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// The caret after `digitsBefore` digits, moved over the literals that follow up to the next digit.
int caretAfterDigits(const QString& text, int digitsBefore)
{
    int position = 0;
    int passed = 0;
    while (position < text.size() && passed < digitsBefore) {
        if (isDigit(text.at(position)))
            ++passed;
        ++position;
    }
    // With "(11) 9123" and two digits, the caret passes ") " and stops at 5, before the 9. With
    // none it stays at 0, ahead of the opening literal.
    if (digitsBefore > 0) {
        while (position < text.size() && !isDigit(text.at(position)))
            ++position;
    }
    return position;
}

} // namespace

StatelessDigitMask::StatelessDigitMask(QString pattern)
    : m_pattern(std::move(pattern))
{
}

QString StatelessDigitMask::maskText(QStringView text) const { return fillMaskPattern(m_pattern, text); }

bool StatelessDigitMask::canShow(QStringView text) const { return fitsMaskPattern(m_pattern, text); }

TextEditValue StatelessDigitMask::formatEdit(const TextEditValue&, const TextEditValue& newValue)
{
    const QString digits = digitsOf(newValue.text).left(maskSlotCount(m_pattern));
    const int caret = std::clamp(newValue.caret(), 0, int(newValue.text.size()));
    // Digits past the capacity are already cut, so the count before the caret is limited to those
    // kept.
    const int digitsBeforeCaret
        = std::min(int(digitsOf(QStringView(newValue.text).left(caret)).size()), int(digits.size()));
    const QString text = fillMaskPattern(m_pattern, digits);
    return TextEditValue::withCaret(text, caretAfterDigits(text, digitsBeforeCaret));
}

} // namespace oravela
