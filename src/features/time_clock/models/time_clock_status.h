#pragma once

#include "core/json/json_read.h"

#include <QDateTime>
#include <QJsonObject>
#include <QSet>
#include <QString>

#include <optional>

namespace oravela {

// Readers of the punch status record (GET /v1/time-clock/status) and of its entries.

enum class PunchState { out, working, lunch };

// A flag of the status or of a kiosk member: true only when the value is exactly true.
bool timeClockFlag(const QJsonObject& record, QStringView key);
// Today's entries, oldest first, each copied on its own; none when the list is missing.
JsonList timeClockEntriesToday(const QJsonObject& status);
// The service's clock, read strictly as an instant; none when it is missing or not an instant.
std::optional<QDateTime> timeClockServerTime(const QJsonObject& status);
// `expected_minutes_today` cut to whole minutes; 0 when absent.
int timeClockExpectedMinutes(const QJsonObject& status);
// The face check is on and no face is enrolled yet: the member must enrol before punching.
bool timeClockNeedsFaceEnrollment(const QJsonObject& status);

// Out with no entry; then the last entry decides: working after a type that opens a session, at lunch
// after "lunch_out", out after anything else.
PunchState timeClockPunchState(const JsonList& entries);
// Whole minutes worked: from each punch that opens a session to the next one that does not (a second
// opening punch replaces the first), and from a punch still open to `now`.
int timeClockWorkedMinutes(const JsonList& entries, const QDateTime& now);
// Seconds since the "lunch_out" that ends the list; none when the member is not at lunch.
std::optional<qint64> timeClockLunchSeconds(const JsonList& entries, const QDateTime& now);

// 485 → "08h05".
QString timeClockHoursText(int minutes);
// Under an hour "mm:ss" (05:03), then "1h07m".
QString timeClockLunchText(qint64 seconds);
// The line under the punch buttons: "selfie + localização obrigatória ao bater o ponto"; empty when
// nothing is required.
QString timeClockRequirementsLine(bool selfie, bool location);

// The ids of the entries, to tell later which entry is new.
QSet<QString> timeClockEntryIds(const JsonList& entries);
// An entry the list did not hold (its id is not among `known`) punched at `since` or later: a punch whose
// answer was lost but that the service recorded.
bool timeClockHasEntrySince(const JsonList& entries, const QSet<QString>& known, const QDateTime& since);

} // namespace oravela
