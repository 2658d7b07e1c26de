#include "core/utils/phone_input_formatter.h"

#include "core/utils/app_masks.h"
#include "core/utils/mask_pattern.h"

#include <algorithm>

namespace oravela {

namespace {

bool isPhoneDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Only digits and the signs people write a number with.
bool phoneCharactersOnly(QStringView text)
{
    for (const QChar c : text) {
        if (!isPhoneDigit(c) && c != u' ' && c != u'(' && c != u')' && c != u'-' && c != u'.' && c != u'+')
            return false;
    }
    return true;
}

QString nationalPhoneText(const QString& digits)
{
    return fillMaskPattern(digits.size() > 10 ? AppMasks::mobilePattern : AppMasks::landlinePattern, digits);
}

QString countryPhoneText(const QString& national)
{
    return national.isEmpty() ? QStringLiteral("+55") : QStringLiteral("+55 ") + nationalPhoneText(national);
}

// The caret after `digitsBefore` digits of `text`, moved over the signs up to the next digit.
int phoneCaretAfterDigits(const QString& text, int digitsBefore, int typedCaret)
{
    if (digitsBefore == 0) {
        // Before every digit: after the signs typed so far ("+"), never past the first digit.
        const int firstDigit = int(std::find_if(text.begin(), text.end(), isPhoneDigit) - text.begin());
        return std::min(typedCaret, firstDigit);
    }
    int position = 0;
    int passed = 0;
    while (position < text.size() && passed < digitsBefore) {
        if (isPhoneDigit(text.at(position)))
            ++passed;
        ++position;
    }
    while (position < text.size() && !isPhoneDigit(text.at(position)))
        ++position;
    return position;
}

// The edit replaced all the old text (an empty field, or one wholly selected) with more than one character:
// a paste, never a key typed.
bool phonePastedWhole(const TextEditValue& oldValue, const TextEditValue& newValue)
{
    const int start = std::min(oldValue.selectionStart, oldValue.selectionEnd);
    const int end = std::max(oldValue.selectionStart, oldValue.selectionEnd);
    const bool wholeSelected = oldValue.text.isEmpty() || (start == 0 && end >= oldValue.text.size());
    return wholeSelected && newValue.text.size() > 1;
}

} // namespace

std::optional<QString> PhoneInputFormatter::fieldText(QStringView text)
{
    const QStringView trimmed = text.trimmed();
    if (!phoneCharactersOnly(trimmed) || trimmed.lastIndexOf(u'+') > 0)
        return std::nullopt;
    const QString digits = digitsOf(trimmed);
    if (trimmed.startsWith(u'+')) {
        if (digits.isEmpty() || digits == u"5")
            return QStringLiteral("+") + digits;
        if (!digits.startsWith(u"55") || digits.size() > 13)
            return std::nullopt;
        return countryPhoneText(digits.mid(2));
    }
    if (digits.size() <= 11)
        return nationalPhoneText(digits);
    if (digits.startsWith(u"55") && digits.size() <= 13)
        return countryPhoneText(digits.mid(2));
    return std::nullopt;
}

bool PhoneInputFormatter::canShow(QStringView text) const { return fieldText(text).has_value(); }

QString PhoneInputFormatter::storedText(const QString& shown) const
{
    return canShow(shown) ? digitsOf(shown) : shown.trimmed();
}

TextEditValue PhoneInputFormatter::formatEdit(const TextEditValue& oldValue, const TextEditValue& newValue)
{
    const std::optional<QString> text = fieldText(newValue.text);
    // A pasted number no form can hold (a foreign one, one with its extension) is kept whole; a key that would
    // make a shown number unshowable is refused.
    if (!text)
        return phonePastedWhole(oldValue, newValue) ? newValue : oldValue;
    const int caret = std::clamp(newValue.caret(), 0, int(newValue.text.size()));
    const int digitsBeforeCaret = int(digitsOf(QStringView(newValue.text).left(caret)).size());
    return TextEditValue::withCaret(*text, phoneCaretAfterDigits(*text, digitsBeforeCaret, caret));
}

} // namespace oravela
