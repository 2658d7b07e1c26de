#pragma once

#include "core/json/json_read.h"
#include "features/time_clock/models/time_clock_coordinates.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace oravela {

// The allowed punch places of a clinic: {id, name, address or null, latitude, longitude, radius_meters}.

inline constexpr int maxTimeClockLocations = 50;
inline constexpr int minLocationRadius = 10;
inline constexpr int maxLocationRadius = 5000;

// What the location form holds, as typed.
struct TimeClockLocationForm
{
    QString name;
    QString address;
    QString latitude;
    QString longitude;
    QString radius;
};

TimeClockLocationForm timeClockLocationFormOf(const std::optional<QJsonObject>& initial);
// The messages of the form's fields, none when the field is valid.
std::optional<QString> locationNameError(const QString& name);
std::optional<QString> locationAddressError(const QString& address);
std::optional<QString> locationRadiusError(const QString& radius);
std::optional<QString> locationLatitudeError(const QString& latitude);
std::optional<QString> locationLongitudeError(const QString& longitude);
// The radius the map draws while typing: the number clamped to 10..5000; none when it is not a number.
std::optional<double> locationMapRadius(const QString& radius);
// The record of a valid form, with exactly the six keys, in their order.
QJsonObject timeClockLocationRecord(const QString& id, const TimeClockLocationForm& form);
// The list with `record` appended (no index) or put in place of the item at `index`.
JsonList withTimeClockLocation(JsonList locations, const QJsonObject& record, std::optional<qsizetype> index);

} // namespace oravela
