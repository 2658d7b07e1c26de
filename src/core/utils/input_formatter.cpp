#include "core/utils/input_formatter.h"

#include "core/utils/mask_pattern.h"

namespace oravela {

namespace {

// The digits of a text without leading zeros: what a formatter may not lose of a given value.
QString significantDigits(QStringView text)
{
    QString digits = digitsOf(text);
    qsizetype zeros = 0;
    while (zeros < digits.size() && digits.at(zeros) == u'0')
        ++zeros;
    return digits.mid(zeros);
}

} // namespace

TextEditValue formatFieldEdit(
    InputFormatter& formatter, const TextEditValue& oldValue, const TextEditValue& newValue, bool given)
{
    if (!formatter.canShow(newValue.text) && (given || !formatter.canShow(oldValue.text)))
        return newValue;
    if (!given)
        return formatter.formatEdit(oldValue, newValue);
    const TextEditValue shown = formatter.formatEdit(TextEditValue {}, TextEditValue::withCaretAtEnd(newValue.text));
    // A given value the form would cut or refuse ("24:00", "09:30:00") is shown whole instead.
    if (significantDigits(shown.text) != significantDigits(newValue.text))
        return newValue;
    return shown;
}

} // namespace oravela
