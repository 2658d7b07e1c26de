/*
 * Backs the form of an allowed punch place: fills it from a stored record, checks each text, and
 * turns it back into a record put into the list. The form holds plain texts, so half-typed input
 * can be kept and judged. The checks read numbers with the same parsers as the record, so a text
 * they accept is also one that can be saved.
 */
#include "features/time_clock/models/time_clock_locations.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>

namespace oravela {

namespace {

// Numbers are written without an exponent, which the coordinate and radius checks would refuse.
// Other kinds of value give an empty text.
QString textOf(const QJsonValue& value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble())
        return QString::number(value.toDouble(), 'f', QLocale::FloatingPointShortest);
    return {};
}

std::optional<int> wholeRadius(const QString& text)
{
    // Nine digits at most keep the value within an int: 999999999 fits, while ten digits might
    // not. Signs and decimals do not match.
    static const QRegularExpression digits(QStringLiteral("^\\d{1,9}$"));
    const QString trimmed = text.trimmed();
    if (!digits.match(trimmed).hasMatch())
        return std::nullopt;
    return trimmed.toInt();
}

} // namespace

TimeClockLocationForm timeClockLocationFormOf(const std::optional<QJsonObject>& initial)
{
    // A new place starts with a radius of 100, and so does a record whose radius is missing or
    // neither text nor number.
    if (!initial)
        return { {}, {}, {}, {}, QStringLiteral("100") };
    const QJsonObject& place = *initial;
    const QString radius = textOf(place.value(u"radius_meters"));
    return { textOf(place.value(u"name")), textOf(place.value(u"address")), textOf(place.value(u"latitude")),
        textOf(place.value(u"longitude")), radius.isEmpty() ? QStringLiteral("100") : radius };
}

// The limit applies to the trimmed name, the one timeClockLocationRecord stores, so blanks around
// it cost nothing.
std::optional<QString> locationNameError(const QString& name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("Informe o nome do local.");
    if (trimmed.size() > 120)
        return QStringLiteral("Use até 120 caracteres.");
    return std::nullopt;
}

std::optional<QString> locationAddressError(const QString& address)
{
    if (address.trimmed().size() > 500)
        return QStringLiteral("Use até 500 caracteres.");
    return std::nullopt;
}

std::optional<QString> locationRadiusError(const QString& radius)
{
    const std::optional<int> value = wholeRadius(radius);
    // Both limits are allowed. The message spells them out, so it has to change together with the
    // two constants.
    if (!value || *value < minLocationRadius || *value > maxLocationRadius)
        return QStringLiteral("Informe de 10 a 5.000 metros.");
    return std::nullopt;
}

std::optional<QString> locationLatitudeError(const QString& latitude)
{
    if (!timeClockCoordinate(latitude, true))
        return QStringLiteral("Escolha no mapa ou informe latitude de -90 a 90.");
    return std::nullopt;
}

std::optional<QString> locationLongitudeError(const QString& longitude)
{
    if (!timeClockCoordinate(longitude, false))
        return QStringLiteral("Escolha no mapa ou informe longitude de -180 a 180.");
    return std::nullopt;
}

// More lenient than locationRadiusError, for drawing: decimals are read and a value out of range
// is pulled to the nearest limit, so "1" gives minLocationRadius. Empty or other text gives none.
std::optional<double> locationMapRadius(const QString& radius)
{
    static const QRegularExpression number(QStringLiteral("^\\d+(?:[.,]\\d+)?$"));
    const QString trimmed = radius.trimmed();
    if (!number.match(trimmed).hasMatch())
        return std::nullopt;
    const double value = QString(trimmed).replace(u',', u'.').toDouble();
    return std::clamp(value, double(minLocationRadius), double(maxLocationRadius));
}

// Expects a form that passed the checks above: coordinates or a radius that cannot be read are
// written as 0. A blank address becomes null, not an empty text.
QJsonObject timeClockLocationRecord(const QString& id, const TimeClockLocationForm& form)
{
    const std::optional<TimeClockPoint> point = timeClockPointFromTexts(form.latitude, form.longitude);
    const QString address = form.address.trimmed();
    return QJsonObject {
        { QStringLiteral("id"), id },
        { QStringLiteral("name"), form.name.trimmed() },
        { QStringLiteral("address"), address.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(address) },
        { QStringLiteral("latitude"), point ? point->latitude : 0.0 },
        { QStringLiteral("longitude"), point ? point->longitude : 0.0 },
        { QStringLiteral("radius_meters"), wholeRadius(form.radius).value_or(0) },
    };
}

// Replaces the record at `index`, or appends without a valid one: in a list of 3, index 1 replaces
// the second record and index 3 appends. The caller has to take the returned list.
JsonList withTimeClockLocation(JsonList locations, const QJsonObject& record, std::optional<qsizetype> index)
{
    if (index && *index >= 0 && *index < locations.size())
        locations[*index] = record;
    else
        locations.append(record);
    return locations;
}

} // namespace oravela
