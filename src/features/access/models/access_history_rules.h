#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

namespace oravela {

class ClinicClock;

// How the entries, exits and refused logins of the access history read.
QString accessEventTitle(const QJsonObject& event, bool showUser);
// "dd/MM/yyyy HH:mm" on the clinic's clock, then "IP 10.0.0.5" when there is an address.
QString accessEventSubtitle(const QJsonObject& event, const ClinicClock& clock);
// "—" when unknown, "45min", "1h", "2h 15min".
QString accessHistoryMinutes(const QJsonValue& minutes);
// The active days as the service sent them; "0" when it sent none.
QString accessHistoryDaysActive(const QJsonValue& days);
// "all" is no filter at all.
std::optional<QString> accessHistoryTypeParam(const QString& type);
const QList<QPair<int, QString>>& accessHistoryPeriods();
const QList<QPair<QString, QString>>& accessHistoryTypes();

} // namespace oravela
