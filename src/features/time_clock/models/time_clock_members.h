#pragma once

#include "core/json/json_read.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace oravela {

// The members list of the time-clock settings, as the editor, the member dialog and the settings page read
// it: one record per member with `user_id`, `name`, `email`, `avatar_url`, `has_pin`, `face_enrolled` and
// `setting` (null for a member never configured).

std::optional<qint64> timeClockMemberId(const QJsonObject& member);
// The first record of the member; none when the member is not listed.
std::optional<QJsonObject> timeClockMemberOf(const JsonList& members, qint64 userId);
// The member's setting; none when it is missing or null.
std::optional<QJsonObject> timeClockMemberSetting(const QJsonObject& member);

struct TimeClockMemberChoice
{
    qint64 userId = 0;
    QString label;
};
// Every other member, to be told of a lateness; "Colaborador" for a member without a name.
QList<TimeClockMemberChoice> timeClockOtherMembers(const JsonList& members, qint64 userId);

// "44h/sem", "43h30/sem", "39h05/sem".
QString timeClockWeeklyLabel(int minutes);

struct TimeClockMemberBadge
{
    QString label;
    QString icon; // empty: none
    bool active = false; // the sage "Ativo"
};
// A member's badges on the settings page: the rules of an active member (or "Fora do ponto"), then the
// weekly hours when the schedule holds any.
QList<TimeClockMemberBadge> timeClockMemberBadges(const QJsonObject& member);

int timeClockEnabledCount(const JsonList& members);

} // namespace oravela
