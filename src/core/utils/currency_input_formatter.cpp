#include "core/utils/currency_input_formatter.h"

#include "core/utils/mask_pattern.h"
#include "core/utils/money_text.h"

namespace oravela {

namespace {
// More digits than this would leave the range where cents add up exactly; such an edit is refused.
constexpr int kMaxCentsDigits = 15;
} // namespace

CurrencyInputFormatter::CurrencyInputFormatter(bool allowNegative)
    : m_allowNegative(allowNegative)
{
}

TextEditValue CurrencyInputFormatter::formatEdit(const TextEditValue& oldValue, const TextEditValue& newValue)
{
    const QString digits = digitsOf(newValue.text);
    QString trimmed = digits;
    while (trimmed.startsWith(u'0'))
        trimmed.remove(0, 1);
    if (trimmed.isEmpty() && !digits.isEmpty() && newValue.text.size() > oldValue.text.size())
        trimmed = QStringLiteral("0");
    const bool negative = m_allowNegative && newValue.text.count(u'-') % 2 == 1;
    if (trimmed.isEmpty())
        return TextEditValue::withCaretAtEnd(negative ? QStringLiteral("-") : QString());
    if (trimmed.size() > kMaxCentsDigits)
        return oldValue;
    const qint64 cents = trimmed.toLongLong();
    return TextEditValue::withCaretAtEnd(formatCents(negative ? -cents : cents));
}

} // namespace oravela
