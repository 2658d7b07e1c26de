/*
 * Picks the starting values of a new booking from loosely typed JSON records: whose agenda it is,
 * which room and what time. Each function returns none instead of a guess when nothing fits, which
 * lets the caller chain its own fallbacks.
 */
#include "features/appointment_form/models/appointment_form_defaults.h"

#include <QSet>
#include <QStringList>

namespace oravela {

std::optional<QJsonObject> appointmentFormMemberForUser(const JsonList& members, const std::optional<QJsonObject>& user)
{
    const std::optional<QString> userId = user ? jsonIdAsString(user->value(u"id")) : std::nullopt;
    if (!userId || userId->isEmpty())
        return std::nullopt;
    for (const QJsonObject& member : members) {
        // userId is known to be filled here, so a member without an id cannot match by both sides
        // being none.
        if (jsonIdAsString(member.value(u"id")) != userId)
            continue;
        // A missing has_agenda counts as keeping one, while has_work_schedule must be literally
        // true. The first member with the id decides; later ones are not tried.
        const bool keepsAgenda = member.value(u"has_agenda") != QJsonValue(false);
        if (keepsAgenda && member.value(u"has_work_schedule") == QJsonValue(true))
            return member;
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<QString> appointmentFormRoomFor(const QHash<QString, QString>& roomByProfessional,
    const JsonList& roomObjects, const QString& professionalName, const std::optional<QString>& professionalUserId)
{
    const QString usual = roomByProfessional.value(professionalName.trimmed());
    if (!usual.isEmpty()) {
        for (const QJsonObject& room : roomObjects) {
            if (readText(room, u"name") == usual)
                return usual;
        }
    }
    // Without a numeric id the search by responsible user is skipped. Otherwise a professional
    // with no id would equal any room with no responsible user, as two empty optionals compare
    // equal.
    bool numeric = false;
    if (professionalUserId)
        professionalUserId->toLongLong(&numeric);
    if (!numeric)
        return std::nullopt;
    for (const QJsonObject& room : roomObjects) {
        const QString name = readText(room, u"name");
        if (jsonIdAsString(room.value(u"responsible_user_id")) == professionalUserId && !name.isEmpty())
            return name;
    }
    return std::nullopt;
}

std::optional<QString> appointmentFormFirstRegisteredRoom(const QStringList& rooms, const JsonList& roomObjects)
{
    QSet<QString> registered;
    for (const QJsonObject& room : roomObjects)
        registered.insert(readText(room, u"name").trimmed());
    // The order of the offered rooms decides, not that of the registered ones.
    for (const QString& room : rooms) {
        if (registered.contains(room.trimmed()))
            return room;
    }
    return std::nullopt;
}

std::optional<QTime> appointmentFormInitialTime(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(':'));
    if (parts.size() < 2)
        return std::nullopt;
    bool hourRead = false;
    bool minuteRead = false;
    const int hour = parts.at(0).trimmed().toInt(&hourRead);
    const int minute = parts.at(1).trimmed().toInt(&minuteRead);
    // Text such as "9" has already failed for want of a colon; "24:00" reads as two numbers but
    // fails here as no valid time.
    if (!hourRead || !minuteRead || !QTime::isValid(hour, minute, 0))
        return std::nullopt;
    return QTime(hour, minute);
}

} // namespace oravela
