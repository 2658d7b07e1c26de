#pragma once

#include "core/utils/input_formatter.h"

#include <optional>

namespace oravela {

// The one phone field of the program. A Brazilian number shows in the landline form "(00) 0000-0000" up to
// ten digits and the mobile form "(00) 00000-0000" at eleven; with its country code (twelve or thirteen
// digits starting with 55, or typed after "+55") it shows as "+55 (11) 91234-1234". Nothing is cut: a number
// it cannot show (a foreign one, an extension, words), given or pasted, stays as it is, and a key that would
// make a shown number unshowable is refused. What it stores is the digits as read, or such a text as it is.
class PhoneInputFormatter : public InputFormatter
{
public:
    TextEditValue formatEdit(const TextEditValue& oldValue, const TextEditValue& newValue) override;
    bool canShow(QStringView text) const override;
    QString storedText(const QString& shown) const override;

    // The field's form of a phone (a partial one while it is typed); none for a text it cannot show.
    static std::optional<QString> fieldText(QStringView text);
};

} // namespace oravela
