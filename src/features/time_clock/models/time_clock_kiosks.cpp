/*
 * Builds the settings page's subtitle for a kiosk device and the address of its public page, both
 * from the device's JSON record.
 */
#include "features/time_clock/models/time_clock_kiosks.h"

#include "core/json/json_read.h"
#include "core/time/service_instant.h"

#include <QStringList>
#include <QUrl>

namespace oravela {

QString timeClockKioskSubtitle(const QJsonObject& kiosk, const ClinicClock& clock)
{
    QStringList parts;
    if (kiosk.value(u"unit").isObject())
        parts.append(readText(kiosk.value(u"unit").toObject(), u"name"));
    const std::optional<QDateTime> used = serviceClinicTime(kiosk.value(u"last_used_at"), clock);
    parts.append(used ? QStringLiteral("Último uso: ") + used->toString(QStringLiteral("dd/MM/yyyy HH:mm"))
                      : QStringLiteral("Nunca usado"));
    // An empty unit name would leave a separator with nothing before it. The last-use part is
    // never empty, so the subtitle always has text.
    parts.removeAll(QString());
    return parts.join(QStringLiteral(" · "));
}

QString timeClockKioskUrl(const QString& webOrigin, const QJsonObject& kiosk)
{
    QString origin = webOrigin;
    // All trailing slashes go, since the path added below brings its own. A token "a+b" is then
    // written as "a%2Bb".
    while (origin.endsWith(u'/'))
        origin.chop(1);
    // A token is opaque: "+", "&" or "#" in it must not change the query.
    return origin + QStringLiteral("/ponto-kiosk?token=")
        + QString::fromLatin1(QUrl::toPercentEncoding(readText(kiosk, u"token")));
}

} // namespace oravela
