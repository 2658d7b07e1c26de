#pragma once

#include "core/json/json_read.h"

#include <QDate>
#include <QJsonObject>
#include <QSet>
#include <QString>

#include <optional>

namespace oravela {

class ClinicClock;

inline constexpr int checkinKioskCpfLength = 11;

// The CPF as far as it is typed: 123.456.789-01, partial input shown up to its last digit.
QString checkinKioskMasked(const QString& digits);

// Ids of the patients whose document holds exactly `digits`: the service's search also matches phone
// numbers and partial documents, and a kiosk must never check in someone else.
QSet<QString> checkinKioskCandidates(const QList<JsonList>& patientLists, const QString& digits);

struct CheckinKioskMatch
{
    QJsonObject appointment = {};
    bool alreadyArrived = false;
};

// The earliest of the candidates' appointments still to be confirmed, else the earliest already waiting.
std::optional<CheckinKioskMatch> checkinKioskMatch(JsonList appointments, const QSet<QString>& candidates);

QString checkinKioskFirstName(const QJsonObject& appointment);
// The appointment's start as the clinic's clock reads it ("HH:mm"); empty when unreadable.
QString checkinKioskTime(const ClinicClock& clock, const QJsonObject& appointment);

} // namespace oravela
