/*
 * Reads coordinates and distances from JSON or typed text, and words them for badges, lines and
 * map links. Numbers pass first through one strict parser, then through the range check of their
 * use, so punches and forms accept the same spellings. A value that fails gives none, and a point
 * needs both of its halves.
 */
#include "features/time_clock/models/time_clock_coordinates.h"

#include <QLocale>
#include <QRegularExpression>
#include <QUrlQuery>

#include <cmath>

namespace oravela {

namespace {

std::optional<double> coordinateNumber(const QJsonValue& value)
{
    if (value.isDouble())
        return value.toDouble();
    if (!value.isString())
        return std::nullopt;
    static const QRegularExpression shape(QStringLiteral("^[+-]?\\d+(?:[.,]\\d+)?$"));
    const QString text = value.toString().trimmed();
    if (!shape.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double number = QString(text).replace(u',', u'.').toDouble(&ok);
    return ok ? std::optional(number) : std::nullopt;
}

// The 'f' format keeps small values out of exponent form: 0.00001 stays "0.00001", not "1e-05".
QString shortestDecimal(double value) { return QString::number(value, 'f', QLocale::FloatingPointShortest); }

} // namespace

std::optional<double> timeClockCoordinate(const QJsonValue& value, bool isLatitude)
{
    const std::optional<double> number = coordinateNumber(value);
    const double limit = isLatitude ? 90.0 : 180.0;
    // Both limits are themselves valid. The finite check is needed because NaN compares false with
    // either limit and would pass.
    if (!number || !std::isfinite(*number) || *number < -limit || *number > limit)
        return std::nullopt;
    return number;
}

std::optional<TimeClockPoint> timeClockEntryCoordinates(const QJsonObject& entry)
{
    const std::optional<double> latitude = timeClockCoordinate(entry.value(u"geo_latitude"), true);
    const std::optional<double> longitude = timeClockCoordinate(entry.value(u"geo_longitude"), false);
    if (!latitude || !longitude)
        return std::nullopt;
    return TimeClockPoint { *latitude, *longitude };
}

std::optional<TimeClockPoint> timeClockPointFromTexts(const QString& latitude, const QString& longitude)
{
    // The text converts to a JSON string, so a form follows the same rules as a punch record.
    const std::optional<double> lat = timeClockCoordinate(latitude, true);
    const std::optional<double> lon = timeClockCoordinate(longitude, false);
    if (!lat || !lon)
        return std::nullopt;
    return TimeClockPoint { *lat, *lon };
}

// The service's verdict comes before the coordinates. They matter only for a missing or unknown
// status: "unavailable" reads as not captured even if valid coordinates came with it.
TimeClockLocationLook timeClockLocationStatus(const QJsonObject& entry)
{
    const QString status = entry.value(u"location_status").toString();
    if (status == u"inside")
        return { QStringLiteral("Dentro do local permitido"), TimeClockTone::sage };
    if (status == u"outside")
        return { QStringLiteral("Fora dos locais permitidos"), TimeClockTone::gold };
    if (status == u"unrestricted")
        return { QStringLiteral("Sem restrição de local"), TimeClockTone::neutral };
    if (status != u"unavailable" && timeClockEntryCoordinates(entry))
        return { QStringLiteral("Localização registrada"), TimeClockTone::neutral };
    return { QStringLiteral("Localização não capturada"), TimeClockTone::neutral };
}

std::optional<QString> timeClockDistanceLine(const QJsonObject& entry)
{
    const std::optional<double> distance = coordinateNumber(entry.value(u"distance_meters"));
    if (!distance || !std::isfinite(*distance) || *distance < 0)
        return std::nullopt;
    // Adding 0.5 and taking the floor sends 12.5 to 13; the number format alone could round a half
    // to the even 12.
    return QStringLiteral("Distância até o local: %1 m").arg(std::floor(*distance + 0.5), 0, 'f', 0);
}

QString timeClockCoordinateText(double degrees) { return QString::number(degrees, 'f', 6); }

QUrl timeClockMapsSearchUrl(const TimeClockPoint& point)
{
    QUrl url(QStringLiteral("https://www.google.com/maps/search/"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("api"), QStringLiteral("1"));
    // A comma separates the two values, so the decimals must use a point whatever the user's
    // locale; QString::number does that.
    query.addQueryItem(
        QStringLiteral("query"), shortestDecimal(point.latitude) + u',' + shortestDecimal(point.longitude));
    url.setQuery(query);
    return url;
}

QUrl openStreetMapCopyrightUrl() { return QUrl(QStringLiteral("https://www.openstreetmap.org/copyright")); }

} // namespace oravela
