#pragma once

#include "features/time_clock/models/time_clock_records.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QUrl>

#include <optional>

namespace oravela {

// A place on the map, in degrees.
struct TimeClockPoint
{
    double latitude = 0;
    double longitude = 0;
    bool operator==(const TimeClockPoint&) const = default;
};

// A latitude (−90 to 90) or longitude (−180 to 180): a finite JSON number, or a text of an optional sign,
// digits and optionally a "." or "," with more digits (blanks around it aside). Anything else (exponents,
// "inf", hexadecimal, a stray character) or a value out of range is none.
std::optional<double> timeClockCoordinate(const QJsonValue& value, bool isLatitude);
// The punch's place: both `geo_latitude` and `geo_longitude` valid, else none.
std::optional<TimeClockPoint> timeClockEntryCoordinates(const QJsonObject& entry);
// Both texts of a form valid, else none.
std::optional<TimeClockPoint> timeClockPointFromTexts(const QString& latitude, const QString& longitude);

// The service's verdict on a punch's place, as its badge shows it.
struct TimeClockLocationLook
{
    QString label;
    TimeClockTone tone = TimeClockTone::neutral;
};

TimeClockLocationLook timeClockLocationStatus(const QJsonObject& entry);
// "Distância até o local: 13 m" for a finite, non-negative `distance_meters` (halves round up); none
// otherwise.
std::optional<QString> timeClockDistanceLine(const QJsonObject& entry);
// A coordinate with exactly six decimals ("-23.550520").
QString timeClockCoordinateText(double degrees);
// The Google Maps search of the point (https, "api=1", "query=<lat>,<lon>" in their shortest forms).
QUrl timeClockMapsSearchUrl(const TimeClockPoint& point);
// OpenStreetMap's attribution page.
QUrl openStreetMapCopyrightUrl();

} // namespace oravela
