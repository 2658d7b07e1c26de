#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace oravela {

// The colour family of a time-clock badge; the widgets turn it into the kit's badge tones.
enum class TimeClockTone { neutral, sage, gold };

// One punch type of the time clock: the key the service stores on an entry and how every screen shows it.
struct TimeClockPunchType
{
    QString key;
    QString label;
    // The journey tab's short code.
    QString shortCode;
    // The punch starts a stretch of work (a work session runs until the next punch that does not).
    bool opensSession = false;
    TimeClockTone tone = TimeClockTone::neutral;
    // The icon's name in the registry.
    QString icon;
};

// The four punch types in the order they are offered for choice: "in", "out", "lunch_out", "lunch_in".
const QList<TimeClockPunchType>& timeClockPunchTypes();
// The type of `key`; a missing or unknown key reads "—", neutral, with the exit icon and the code "E".
TimeClockPunchType timeClockPunchType(const QString& key);
// True exactly for "in" and "lunch_in".
bool timeClockOpensSession(const QString& type);
// What a confirmation says of a recorded punch: "Entrada registrada" for a type that opens a work session
// ("lunch_in" too: the member is back at work), "Saída registrada" for every other.
QString timeClockPunchConfirmation(const QString& type);

// Where a punch came from, in today's list (short) and in the punch detail (long).
struct TimeClockSource
{
    QString shortLabel;
    QString longLabel;
};

// "kiosk", "manual", "rep"; anything else, a missing source too, is the app.
TimeClockSource timeClockSource(const QString& source);

// The stored selfie of an entry: its id as text or number; none when absent, null or empty.
std::optional<QString> timeClockSelfieId(const QJsonObject& entry);

} // namespace oravela
