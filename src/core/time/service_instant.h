#pragma once

#include <QDate>
#include <QDateTime>
#include <QJsonValue>

#include <optional>

namespace oravela {

class ClinicClock;

// Instants from the service are ISO-8601 texts: "2026-12-18T13:00:00Z", with or without a fraction of a
// second, with "Z", an offset ("-03:00", "-0300") or none. A text without a zone is read as UTC, never in
// the computer's zone. A date alone ("2026-12-18") names a day, not an instant, and no zone ever moves it.

// The instant (in UTC); none for anything else, a date alone included.
std::optional<QDateTime> parseServiceInstant(const QJsonValue& value);
// The same instant as milliseconds since the epoch, for lists that sort or compare thousands of them.
std::optional<qint64> parseServiceInstantMsecs(const QJsonValue& value);
// The instant as the clinic's clock reads it (a clinic wall-clock value). Without a clock, the signed-in
// clinic's one (the computer's zone where no provider scope runs).
std::optional<QDateTime> serviceClinicTime(const QJsonValue& value, const ClinicClock& clock);
std::optional<QDateTime> serviceClinicTime(const QJsonValue& value);
// The calendar day written at the start of a day field ("2026-12-18", or "2026-12-18T00:00:00Z" from
// services that store days as midnights): what follows the date never moves it.
std::optional<QDate> parseServiceDate(const QJsonValue& value);
// The day of a value that is either a date alone (that very day) or an instant (its day on the clinic's
// clock).
std::optional<QDate> serviceClinicDay(const QJsonValue& value, const ClinicClock& clock);
std::optional<QDate> serviceClinicDay(const QJsonValue& value);

// For readers of long lists that skip the general parsers on the common shapes:
// the number written in `count` plain digits from `from`, −1 when one of them is not a digit;
int plainDigitsValue(QStringView text, qsizetype from, qsizetype count);
// a bare "yyyy-MM-dd" in plain digits as its day, none for any other text or a day that does not exist.
std::optional<QDate> plainIsoDay(QStringView text);

} // namespace oravela
