/*
 * Reads the member records of the time-clock settings and turns them into what the pages show: a
 * lookup by id, choices of other members, badges and a count of enabled members. The functions
 * keep no state and share two readers, one for the id and one for the setting. A setting that is
 * missing, null or not an object reads as none, which the badges and the count treat as not
 * enabled.
 */
#include "features/time_clock/models/time_clock_members.h"

#include "features/time_clock/models/jornada_schedule_shape.h"

namespace oravela {

std::optional<qint64> timeClockMemberId(const QJsonObject& member) { return jsonWholePart(member.value(u"user_id")); }

std::optional<QJsonObject> timeClockMemberOf(const JsonList& members, qint64 userId)
{
    for (const QJsonObject& member : members) {
        // Compares an optional with a plain number: a record without a readable id equals no
        // `userId` and is passed over.
        if (timeClockMemberId(member) == userId)
            return member;
    }
    return std::nullopt;
}

std::optional<QJsonObject> timeClockMemberSetting(const QJsonObject& member)
{
    const QJsonValue setting = member.value(u"setting");
    if (!setting.isObject())
        return std::nullopt;
    return setting.toObject();
}

QList<TimeClockMemberChoice> timeClockOtherMembers(const JsonList& members, qint64 userId)
{
    QList<TimeClockMemberChoice> others;
    for (const QJsonObject& member : members) {
        const std::optional<qint64> id = timeClockMemberId(member);
        // A choice must carry an id, so a record without a readable one is left out, not offered
        // as 0.
        if (!id || *id == userId)
            continue;
        others.append({ *id, readText(member, u"name", QStringLiteral("Colaborador")) });
    }
    return others;
}

QString timeClockWeeklyLabel(int minutes)
{
    const int rest = minutes % 60;
    // 2640 minutes leave no rest and give "44h/sem"; 2345 leave 5, padded to "39h05/sem".
    if (rest == 0)
        return QString::number(minutes / 60) + QStringLiteral("h/sem");
    return QString::number(minutes / 60) + u'h' + QStringLiteral("%1").arg(rest, 2, 10, QChar(u'0'))
        + QStringLiteral("/sem");
}

QList<TimeClockMemberBadge> timeClockMemberBadges(const QJsonObject& member)
{
    QList<TimeClockMemberBadge> badges;
    // Without a setting the flags below read false, so the member gets "Fora do ponto".
    const QJsonObject setting = timeClockMemberSetting(member).value_or(QJsonObject());
    if (setting.value(u"enabled").toBool(false)) {
        badges.append({ QStringLiteral("Ativo"), {}, true });
        if (setting.value(u"require_selfie").toBool(false))
            badges.append({ QStringLiteral("Selfie"), QStringLiteral("photo_camera") });
        if (setting.value(u"require_geolocation").toBool(false))
            badges.append({ QStringLiteral("Local"), QStringLiteral("place") });
        const QString policy = setting.value(u"location_policy").toString();
        if (policy == u"block")
            badges.append({ QStringLiteral("Só na clínica"), QStringLiteral("my_location") });
        else if (policy == u"warn")
            badges.append({ QStringLiteral("Avisa fora"), QStringLiteral("my_location") });
        // Read from the member record itself, not from its setting as the flags above.
        if (member.value(u"has_pin").toBool(false))
            badges.append({ QStringLiteral("PIN"), QStringLiteral("pin") });
    } else {
        badges.append({ QStringLiteral("Fora do ponto") });
    }
    // Outside the branch, so a member who is not enabled still shows the hours of a stored
    // schedule.
    if (const int weekly = jornadaWeeklyMinutes(setting.value(u"schedule")); weekly > 0)
        badges.append({ timeClockWeeklyLabel(weekly), QStringLiteral("schedule") });
    return badges;
}

int timeClockEnabledCount(const JsonList& members)
{
    int count = 0;
    for (const QJsonObject& member : members)
        count += timeClockMemberSetting(member).value_or(QJsonObject()).value(u"enabled").toBool(false) ? 1 : 0;
    return count;
}

} // namespace oravela
