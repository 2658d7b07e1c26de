#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace oravela {

class ClinicClock;

// An instant read from a record's ISO-8601 text; nullopt for anything that is not one.
std::optional<QDateTime> parseAgendaInstant(const QJsonValue& value);
// The record's `key` read as an instant and turned into clinic wall-clock time.
std::optional<QDateTime> clinicTimeOf(const ClinicClock& clock, const QJsonObject& record, QStringView key);
// Minutes after midnight of a clinic wall-clock value.
int minuteOfDay(const QDateTime& clinicTime);
// Whole minutes from `from` to `to`, truncated towards zero.
qint64 wholeMinutesBetween(const QDateTime& from, const QDateTime& to);
// An instant as the service is sent it: UTC, with milliseconds ("2030-03-04T17:00:00.000Z").
QString serviceInstantText(const QDateTime& instant);

} // namespace oravela
