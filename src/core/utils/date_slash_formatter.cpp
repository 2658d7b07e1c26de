#include "core/utils/date_slash_formatter.h"

#include "core/utils/mask_pattern.h"

namespace oravela {

TextEditValue DateSlashFormatter::formatEdit(const TextEditValue&, const TextEditValue& newValue)
{
    const QString digits = digitsOf(newValue.text).left(8);
    QString text;
    for (int i = 0; i < digits.size(); ++i) {
        text.append(digits.at(i));
        const bool last = i == digits.size() - 1;
        if ((i == 1 || i == 3) && !last)
            text.append(u'/');
    }
    return TextEditValue::withCaretAtEnd(text);
}

} // namespace oravela
