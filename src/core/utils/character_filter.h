#pragma once

#include "core/utils/input_formatter.h"

#include <functional>

namespace oravela {

// Lets through only the characters `accepts` admits (optionally upper-cased); an edit that would make the
// text longer than `maxLength` is refused and the field keeps its text, or, with `cutOverflow`, keeps only
// the first `maxLength` characters (a pasted code longer than the field).
class CharacterFilter : public InputFormatter
{
public:
    struct Options
    {
        std::function<bool(QChar)> accepts;
        int maxLength = -1;
        bool upperCase = false;
        bool cutOverflow = false;
    };

    explicit CharacterFilter(Options options);

    TextEditValue formatEdit(const TextEditValue& oldValue, const TextEditValue& newValue) override;
    bool canShow(QStringView text) const override;

private:
    Options m_options;
};

} // namespace oravela
