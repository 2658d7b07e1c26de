/*
 * Builds the address from the number's digits and the percent-encoded message.
 */
#include "core/utils/whatsapp_click_to_chat.h"

#include <QUrl>

namespace oravela {

QString whatsappClickToChatAddress(const QString& number, const QString& message)
{
    QString digits;
    for (const QChar c : number) {
        // ASCII digits only: "+55 (11) 98" becomes "551198".
        if (c >= u'0' && c <= u'9')
            digits.append(c);
    }
    return QStringLiteral("https://wa.me/") + digits + QStringLiteral("?text=")
        + QString::fromLatin1(QUrl::toPercentEncoding(message, QByteArrayLiteral("!*'()")));
}

} // namespace oravela
