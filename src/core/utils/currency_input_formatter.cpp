/*
 * Reads the digits of the edited text as a whole number of cents and writes the amount anew each
 * time, so separators and the currency sign are never edited in place.
 */
#include "core/utils/currency_input_formatter.h"

#include "core/utils/mask_pattern.h"
#include "core/utils/money_text.h"

#include <QRegularExpression>

namespace oravela {

CurrencyInputFormatter::CurrencyInputFormatter(bool allowNegative)
    : m_allowNegative(allowNegative)
{
}

bool CurrencyInputFormatter::canShow(QStringView text) const
{
    static const QRegularExpression amount(QStringLiteral(
        "^-?[\\s\\x{00A0}]*(R\\$[\\s\\x{00A0}]*)?-?(\\d+|\\d{1,3}(\\.\\d{3})+)(,\\d{2})?[\\s\\x{00A0}]*$"));
    return text.trimmed().isEmpty() || amount.match(text.toString()).hasMatch();
}

TextEditValue CurrencyInputFormatter::formatEdit(const TextEditValue& oldValue, const TextEditValue& newValue)
{
    const QString digits = digitsOf(newValue.text);
    QString trimmed = digits;
    // The zeros come from the shown form: typing 2 after "R$ 0,01" gives the digits 0012, which
    // must read as 12 cents.
    while (trimmed.startsWith(u'0'))
        trimmed.remove(0, 1);
    // When only zeros are left, a longer text means one was typed and zero is shown; a shorter one
    // means a deletion, which empties the field.
    if (trimmed.isEmpty() && !digits.isEmpty() && newValue.text.size() > oldValue.text.size())
        trimmed = QStringLiteral("0");
    // The shown minus and a newly typed one make two, an even count, so the amount turns positive.
    const bool negative = m_allowNegative && newValue.text.count(u'-') % 2 == 1;
    if (trimmed.isEmpty())
        return TextEditValue::withCaretAtEnd(negative ? QStringLiteral("-") : QString());
    // Cents are whole 64-bit numbers: an edit past the largest one is refused.
    bool fits = false;
    const qint64 cents = trimmed.toLongLong(&fits);
    if (!fits)
        return oldValue;
    return TextEditValue::withCaretAtEnd(formatCents(negative ? -cents : cents));
}

} // namespace oravela
