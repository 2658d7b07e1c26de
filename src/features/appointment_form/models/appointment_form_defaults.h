#pragma once

#include "core/json/json_read.h"

#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QTime>

#include <optional>

namespace oravela {

// The signed-in user's member when it keeps an agenda with a work schedule; none otherwise (a user
// without an id matches nobody).
std::optional<QJsonObject> appointmentFormMemberForUser(
    const JsonList& members, const std::optional<QJsonObject>& user);

// The usual room of a professional: the one the agenda names for them when such a room is registered,
// else the first registered room they are responsible for.
std::optional<QString> appointmentFormRoomFor(const QHash<QString, QString>& roomByProfessional,
    const JsonList& roomObjects, const QString& professionalName, const std::optional<QString>& professionalUserId);

// The start a caller handed over as text: hours and minutes before and after the first colon, however
// padded ("7:5" is 07:05, "14:30:00" is 14:30); none for anything else.
std::optional<QTime> appointmentFormInitialTime(const QString& text);

// The first offered room that is registered (kept as offered).
std::optional<QString> appointmentFormFirstRegisteredRoom(const QStringList& rooms, const JsonList& roomObjects);

} // namespace oravela
