/*
 * Keeps only the digits of an edit and sets the slashes again from their positions.
 */
#include "core/utils/date_slash_formatter.h"

#include "core/utils/mask_pattern.h"

namespace oravela {

bool DateSlashFormatter::canShow(QStringView text) const { return fitsMaskPattern(QStringLiteral("00/00/0000"), text); }

TextEditValue DateSlashFormatter::formatEdit(const TextEditValue&, const TextEditValue& newValue)
{
    const QString digits = digitsOf(newValue.text).left(8);
    QString text;
    for (int i = 0; i < digits.size(); ++i) {
        text.append(digits.at(i));
        // The slash waits for the next digit: "12" stays, "123" becomes "12/3". Added at once, it
        // would come back each time it was deleted.
        const bool last = i == digits.size() - 1;
        if ((i == 1 || i == 3) && !last)
            text.append(u'/');
    }
    return TextEditValue::withCaretAtEnd(text);
}

} // namespace oravela
