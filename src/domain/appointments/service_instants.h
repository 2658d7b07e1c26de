#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace oravela {

class ClinicClock;

// Appointments and blocks name their times by keys ("starts_at", "ends_at"); these read them through the
// one service-instant reader (core/time/service_instant.h) and add the sums the agenda and the form need.

// The record's `key` read as an instant and turned into clinic wall-clock time.
std::optional<QDateTime> clinicTimeOf(const ClinicClock& clock, const QJsonObject& record, QStringView key);
// Minutes after midnight of a clinic wall-clock value.
int minuteOfDay(const QDateTime& clinicTime);
// Whole minutes from `from` to `to`, truncated towards zero.
qint64 wholeMinutesBetween(const QDateTime& from, const QDateTime& to);
// An instant as the service is sent it: UTC, with milliseconds ("2030-03-04T17:00:00.000Z").
QString serviceInstantText(const QDateTime& instant);

} // namespace oravela
