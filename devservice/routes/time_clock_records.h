#pragma once

#include "dev_context.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace oravela::dev {

// What the time clock's routes share: the collections of data/time_clock and the service's own rules on a
// punch (the type it records, the verdict on its place).
inline const QString punchesKey = QStringLiteral("time_clock_entries");
inline const QString clockMembersKey = QStringLiteral("time_clock_settings");
inline const QString clockPinsKey = QStringLiteral("time_clock_kiosk_pins");
inline const QString clockLocationsKey = QStringLiteral("time_clock_locations");
inline const QString clockKiosksKey = QStringLiteral("time_clock_kiosks");
inline const QString clockExcusesKey = QStringLiteral("time_clock_day_excuses");

// The demo's switches (`time_clock_demo_switches.json`): the punch answer lost after recording, punches
// refused, map tiles failing.
bool clockSwitch(const DemoStore& store, QStringView name);

// The member record of a user (settings list); none when the user is not on it.
std::optional<QJsonObject> clockMember(const DemoStore& store, const QString& userId);
QJsonObject clockSetting(const QJsonObject& member);
bool clockEnabled(const QJsonObject& member);

// A member's punches of one clinic day, oldest first, as the status answers them.
QJsonArray clockEntriesOf(const DemoStore& store, const QString& userId, const QString& day);
// The type the service records: lunch punches go out and back, the others alternate in and out.
QString nextClockType(const QJsonArray& today, bool lunch);
// Minutes of the member's schedule on a weekday ("0" Sunday).
int scheduledClockMinutes(const QJsonObject& setting, const QString& weekday);

struct ClockPlaceVerdict
{
    QString status; // "inside", "outside", "unavailable", "unrestricted"
    QJsonValue name;
    QJsonValue distance;
};

// The nearest allowed place to the position and whether it lies inside its radius.
ClockPlaceVerdict clockPlaceVerdict(const DemoStore& store, const QJsonValue& latitude, const QJsonValue& longitude);
// The refusal of a place check under the member's policy; none when the punch may go on.
std::optional<FakeAnswer> clockLocationRefusal(
    const DemoStore& store, const QJsonObject& member, const QJsonValue& latitude, const QJsonValue& longitude);
// The refusal of a punch by the member's rules (selfie, position, place); none when it may be recorded.
std::optional<FakeAnswer> clockPunchRefusal(
    const DemoStore& store, const QJsonObject& member, const QJsonObject& body, bool hasSelfie);

// Records a punch now and answers the stored entry.
QJsonObject recordClockPunch(
    DemoStore& store, const QJsonObject& member, const QJsonObject& body, const QString& source, bool hasSelfie);

// The public kiosk's configuration, punch and location check (called by registerTimeClockRoutes).
void registerTimeClockKioskRoutes(DevContext& context);
// The members' settings and the kiosk devices (called by registerTimeClockRoutes).
void registerTimeClockSettingsRoutes(DevContext& context);
// The period report and its CSV (called by registerTimeClockRoutes).
void registerTimeClockReportRoutes(DevContext& context);
// Stand-in map tiles under "/tiles/{z}/{x}/{y}.png" (called by registerTimeClockRoutes).
void registerMapTileRoutes(DevContext& context);

} // namespace oravela::dev
