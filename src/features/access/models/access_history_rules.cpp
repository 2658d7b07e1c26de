/*
 * Turns raw access history records into the texts a list or summary shows, and supplies the
 * choices of its period and type filters. The functions keep no changing state, so they can be
 * called in any order. Missing values read as a dash or "0" instead of failing.
 */
#include "features/access/models/access_history_rules.h"

#include "core/json/json_read.h"
#include "core/time/service_instant.h"

#include <QLocale>

namespace oravela {

QString accessEventTitle(const QJsonObject& event, bool showUser)
{
    const QString type = readText(event, u"type");
    QString title;
    // Any type other than "login" and "blocked", even a missing one, reads as an exit. Among the
    // blocked ones, only the reason "device" names the computer; the rest read as outside the
    // hours.
    if (type == u"login")
        title = QStringLiteral("Entrou");
    else if (type == u"blocked")
        title = readText(event, u"reason") == u"device" ? QStringLiteral("Bloqueado: computador não autorizado")
                                                        : QStringLiteral("Bloqueado: fora do horário");
    else
        title = QStringLiteral("Saiu");
    if (showUser)
        title += QStringLiteral(" · ") + readText(readMap(event, u"user"), u"name", QStringLiteral("—"));
    return title;
}

QString accessEventSubtitle(const QJsonObject& event, const ClinicClock& clock)
{
    const QString text = readText(event, u"created_at");
    QString when = QStringLiteral("—");
    if (!text.isEmpty()) {
        // A text that cannot be read as an instant is shown as it came, so the dash is left for an
        // absent one.
        const std::optional<QDateTime> at = serviceClinicTime(QJsonValue(text), clock);
        when = at ? at->toString(QStringLiteral("dd/MM/yyyy HH:mm")) : text;
    }
    const QString ip = readText(event, u"ip_address");
    return ip.isEmpty() ? when : when + QStringLiteral(" · IP ") + ip;
}

QString accessHistoryMinutes(const QJsonValue& value)
{
    const std::optional<qint64> minutes = jsonWholePart(value);
    if (!minutes)
        return QStringLiteral("—");
    if (*minutes < 60)
        return QStringLiteral("%1min").arg(*minutes);
    // 135 minutes gives 2 whole hours and a rest of 15, "2h 15min"; 120 has no rest and gives
    // "2h".
    const qint64 rest = *minutes % 60;
    return rest == 0 ? QStringLiteral("%1h").arg(*minutes / 60)
                     : QStringLiteral("%1h %2min").arg(*minutes / 60).arg(rest);
}

QString accessHistoryDaysActive(const QJsonValue& days)
{
    if (days.isString())
        return days.toString();
    // The shortest form adds no padding zeros: 12 reads "12" and 4.5 reads "4.5".
    if (days.isDouble())
        return QString::number(days.toDouble(), 'f', QLocale::FloatingPointShortest);
    return QStringLiteral("0");
}

std::optional<QString> accessHistoryTypeParam(const QString& type)
{
    if (type == u"all")
        return std::nullopt;
    return type;
}

const QList<QPair<int, QString>>& accessHistoryPeriods()
{
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QList<QPair<int, QString>> periods {
        { 7, QStringLiteral("Últimos 7 dias") },
        { 30, QStringLiteral("Últimos 30 dias") },
        { 90, QStringLiteral("Últimos 90 dias") },
        { 365, QStringLiteral("Últimos 12 meses") },
    };
    return periods;
}

const QList<QPair<QString, QString>>& accessHistoryTypes()
{
    static const QList<QPair<QString, QString>> types {
        { QStringLiteral("all"), QStringLiteral("Entradas, saídas e bloqueios") },
        { QStringLiteral("login"), QStringLiteral("Só entradas") },
        { QStringLiteral("logout"), QStringLiteral("Só saídas") },
        { QStringLiteral("blocked"), QStringLiteral("Só bloqueios") },
    };
    return types;
}

} // namespace oravela
