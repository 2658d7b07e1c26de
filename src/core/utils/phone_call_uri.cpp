/*
 * Reduces a written phone number to a dialling address: "+55 (11) 91234-1234" becomes
 * "tel:+5511912341234".
 */
#include "core/utils/phone_call_uri.h"

#include "core/utils/mask_pattern.h"

namespace oravela {

std::optional<QUrl> phoneCallUri(const QString& phone)
{
    const QString trimmed = phone.trimmed();
    const QString digits = digitsOf(trimmed);
    if (digits.size() < 8)
        return std::nullopt;
    QUrl uri;
    uri.setScheme(QStringLiteral("tel"));
    // The plus is looked for in the trimmed text because the digits no longer carry it.
    uri.setPath(trimmed.startsWith(u'+') ? u'+' + digits : digits);
    return uri;
}

} // namespace oravela
