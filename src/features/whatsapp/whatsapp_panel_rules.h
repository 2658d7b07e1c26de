#pragma once

#include "core/json/json_read.h"

#include <QDate>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace oravela {

class ClinicClock;

// A contact's phone as the patient panel uses it: its digits, with "55" put in front of a national number
// of 10 or 11 digits written without "+"; none without digits.
std::optional<QString> whatsAppPanelPhoneDigits(const std::optional<QString>& phone);

// Appointments from the clinic's `today` on (earlier today included), neither cancelled, missed nor done,
// earliest first.
JsonList upcomingAppointments(const JsonList& appointments, QDate today, const ClinicClock& clock);

// The contact's name the panel shows: a group's subject; else the patient's name, else the subject.
QString whatsAppPanelContactName(const QJsonObject& conversation);

// The user id of a team-chat member: `user_id`, else `id`, read strictly as a whole number ("12" is 12, "abc"
// and "12a" are none).
std::optional<qint64> whatsAppMemberId(const QJsonObject& member);

} // namespace oravela
