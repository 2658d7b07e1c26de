/*
 * Reads survey results into what a page shows: bands, zones, percentages, counts per score and
 * channel names. The band and zone functions test their limits from the highest down, so the order
 * of the tests matters: a score of 9 would also pass the test for 7.
 */
#include "features/marketing/models/nps_results.h"

#include <QJsonArray>

namespace oravela {

NpsBand npsScoreBand(qint64 score)
{
    if (score >= 9)
        return NpsBand::promoter;
    if (score >= 7)
        return NpsBand::passive;
    return NpsBand::detractor;
}

NpsZone npsZone(qint64 nps)
{
    if (nps >= 75)
        return { QStringLiteral("Zona de excelência"), NpsBand::promoter };
    if (nps >= 50)
        return { QStringLiteral("Zona de qualidade"), NpsBand::promoter };
    if (nps >= 0)
        return { QStringLiteral("Zona de aperfeiçoamento"), NpsBand::passive };
    return { QStringLiteral("Zona crítica"), NpsBand::detractor };
}

qint64 npsWholeNumber(const QJsonValue& value) { return jsonWholePart(value).value_or(0); }

QString npsPercentText(qint64 count, qint64 total)
{
    if (total == 0)
        return QStringLiteral("0%");
    // Exact in integers: twice the quotient, then half of it rounded away from zero.
    const qint64 twice = count * 200 / total;
    // For 1 of 8, twice is 200 / 8 = 25 and (25 + 1) / 2 gives 13; for 1 of 3, twice is 66 and 67
    // / 2 gives 33. The negative branch mirrors this, as integer division cuts toward zero.
    const qint64 rounded = twice >= 0 ? (twice + 1) / 2 : (twice - 1) / 2;
    return QString::number(rounded) + u'%';
}

std::optional<std::array<qint64, 11>> npsDistribution(const QJsonObject& results)
{
    const QJsonArray entries = results.value(u"distribution").toArray();
    if (entries.size() < 11)
        return std::nullopt;
    std::array<qint64, 11> counts {};
    // The place in the array is the score itself; an unreadable entry counts as 0 and does not
    // shift the others.
    for (int score = 0; score < 11; ++score)
        counts[std::size_t(score)] = npsWholeNumber(entries.at(score));
    return counts;
}

QString npsChannelLabel(const QString& source)
{
    if (source == u"qr")
        return QStringLiteral("QR code");
    if (source == u"kiosk")
        return QStringLiteral("Kiosk");
    return QStringLiteral("Link");
}

} // namespace oravela
