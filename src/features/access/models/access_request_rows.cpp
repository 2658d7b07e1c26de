/*
 * Turns a request's JSON into the Portuguese texts that describe it, taking level and duration
 * labels from the access request options.
 */
#include "features/access/models/access_request_rows.h"

#include "core/json/json_read.h"
#include "features/access/models/access_request_options.h"

namespace oravela {

QString accessRequesterName(const QJsonObject& request)
{
    // A request without a requester, or with an empty name, still reads as someone: "Colaborador".
    const QString name = readText(readMap(request, u"requester"), u"name");
    return name.isEmpty() ? QStringLiteral("Colaborador") : name;
}

QString accessRequestDescription(const QJsonObject& request)
{
    const QString duration = accessRequestLabelFor(accessDurationOptions(), readText(request, u"requested_duration"));
    // A release names no module or level, so its sentence ends after the duration.
    if (readText(request, u"module_key") == accessReleaseModuleKey)
        return QStringLiteral("Pediu para usar o sistema fora do horário ou do computador permitido · ") + duration;
    return QStringLiteral("Pediu acesso a ") + readText(request, u"module_label") + QStringLiteral(" · nível ")
        + accessRequestLabelFor(accessLevelOptions(), readText(request, u"requested_level")) + QStringLiteral(" · ")
        + duration;
}

QString accessRequestQuotedMessage(const QJsonObject& request)
{
    // Trimmed first, so a message of spaces alone gives no quotes at all.
    const QString message = readText(request, u"message").trimmed();
    return message.isEmpty() ? QString() : QStringLiteral("“") + message + QStringLiteral("”");
}

} // namespace oravela
