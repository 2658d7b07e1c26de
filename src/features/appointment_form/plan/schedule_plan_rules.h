#pragma once

#include "core/json/json_read.h"
#include "core/theme/badge_tone.h"
#include "domain/appointments/availability.h"

#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QTime>

#include <optional>

namespace oravela {

// The first `weekday` (1 = Monday) on or after the proposed day; the proposed day without a weekday.
QDate schedulePlanWeekdayDate(const QDate& proposed, std::optional<int> weekday);
QString schedulePlanDateText(const QDate& day);

int schedulePlanVisitMinutes(const QJsonObject& visit);
QString schedulePlanVisitSessions(const QJsonObject& visit);

// The signed-in user's own entry among the professionals, when it is on the agenda with a work schedule.
std::optional<QJsonObject> schedulePlanMemberForUser(
    const JsonList& professionals, const std::optional<QJsonObject>& user);

// Where a week's slot check stands.
enum class SchedulePlanCheck { notChecked, checking, free, issues, failed };

struct SchedulePlanWeekBadge
{
    QString label {};
    BadgeTone tone = BadgeTone::neutral;
};
SchedulePlanWeekBadge schedulePlanWeekBadge(bool created, SchedulePlanCheck check, const QStringList& issues);

// The issue lines of a week's verdict: who takes the slot, then the warnings.
QStringList schedulePlanIssues(const AvailabilityVerdict& verdict);

} // namespace oravela
