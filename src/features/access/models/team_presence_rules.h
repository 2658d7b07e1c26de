#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace oravela {

class ClinicClock;

// How the team's presence reads: the member's id (a number or a text of digits), the line under the name,
// the entry and exit times, and how many boxes fit side by side.
std::optional<qint64> presenceMemberId(const QJsonObject& member);
bool presenceIsOnline(const QJsonObject& member);
// Online: "em <current_label>" or "online"; offline: "visto dd/MM HH:mm" or "offline".
QString presenceStatusText(const QJsonObject& member, const ClinicClock& clock);
// "dd/MM HH:mm" on the clinic's clock; "—" for an absent or unreadable time.
QString presenceShortDate(const QJsonValue& value, const ClinicClock& clock);
// Boxes of 328 px with 8 px between them, one to four a row.
int presenceGridColumns(int contentWidth);
int presenceBoxWidth(int contentWidth);

} // namespace oravela
