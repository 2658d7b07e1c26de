/*
 * Builds the in-app address of the WhatsApp page from up to three query parameters, encoding each
 * value so that a "&" in the text does not start a new parameter.
 */
#include "features/whatsapp/whatsapp_deep_link.h"

#include "core/routing/route_location.h"

#include <QStringList>

namespace oravela {

QString whatsappDeepLink(const QString& message, const QString& patientId, const QString& phone)
{
    QStringList parts;
    if (!patientId.isEmpty())
        parts.append(QStringLiteral("patient=") + encodeQueryComponent(patientId));
    if (!phone.isEmpty())
        parts.append(QStringLiteral("phone=") + encodeQueryComponent(phone));
    // The draft is added even when the message is empty, so the query is never left without
    // parameters.
    parts.append(QStringLiteral("draft=") + encodeQueryComponent(message));
    return QStringLiteral("/whatsapp?") + parts.join(u'&');
}

} // namespace oravela
