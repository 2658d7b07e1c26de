/*
 * Builds a zone's display text from a name and an offset. The name comes from a fixed table or,
 * failing that, from the identifier; the offset comes from Qt's zone data.
 */
#include "core/time/time_zone_text.h"

#include <QTimeZone>

#include <utility>

namespace oravela {

namespace {

// The Brazilian zones a clinic may be in, by the names people use for them.
QString zoneName(const QString& zoneId)
{
    static const std::pair<const char*, const char*> names[] = {
        { "America/Sao_Paulo", "Horário de Brasília" },
        { "America/Manaus", "Manaus" },
        { "America/Fortaleza", "Fortaleza" },
        { "America/Recife", "Recife" },
        { "America/Cuiaba", "Cuiabá" },
        { "America/Belem", "Belém" },
        { "America/Bahia", "Salvador" },
        { "America/Maceio", "Maceió" },
        { "America/Araguaina", "Araguaína" },
        { "America/Campo_Grande", "Campo Grande" },
        { "America/Porto_Velho", "Porto Velho" },
        { "America/Boa_Vista", "Boa Vista" },
        { "America/Rio_Branco", "Rio Branco" },
        { "America/Santarem", "Santarém" },
        { "America/Noronha", "Fernando de Noronha" },
    };
    for (const auto& [id, name] : names) {
        if (zoneId == QLatin1String(id))
            return QString::fromUtf8(name);
    }
    // Only the last segment is kept: "America/Argentina/Buenos_Aires" becomes "Buenos Aires".
    return zoneId.section(u'/', -1).replace(u'_', u' ');
}

QString offsetText(int seconds)
{
    // The sign is written separately, so both parts stay positive: -12600 seconds is 210 minutes,
    // shown as "UTC-03:30".
    const int minutes = std::abs(seconds) / 60;
    return QStringLiteral("UTC%1%2:%3")
        .arg(QChar(seconds < 0 ? u'-' : u'+'))
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

QString timeZoneText(const QString& zoneId, const QDateTime& at)
{
    const QTimeZone zone(zoneId.toUtf8());
    if (zoneId.trimmed().isEmpty() || !zone.isValid())
        return zoneId;
    // The offset is the one in force at that moment, so a zone with daylight saving can show
    // different offsets for different dates.
    return zoneName(zoneId) + QStringLiteral(" (") + offsetText(zone.offsetFromUtc(at)) + u')';
}

} // namespace oravela
