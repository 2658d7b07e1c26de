#pragma once

#include "core/utils/input_formatter.h"

namespace oravela {

// An amount typed as cents: typing 1, 2, 3 shows R$ 0,01, R$ 0,12, R$ 1,23; the caret stays at the end.
// With `allowNegative` a "-" typed anywhere switches the sign (typing it again switches it back), and
// editing a negative amount keeps it negative.
class CurrencyInputFormatter : public InputFormatter
{
public:
    explicit CurrencyInputFormatter(bool allowNegative = false);

    TextEditValue formatEdit(const TextEditValue& oldValue, const TextEditValue& newValue) override;
    // Whole digits (typed cents) or an amount with two decimals; "12,3456" or "219.5" would change its value.
    bool canShow(QStringView text) const override;

private:
    bool m_allowNegative;
};

} // namespace oravela
