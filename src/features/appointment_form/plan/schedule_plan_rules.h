#pragma once

#include "core/json/json_read.h"
#include "core/theme/badge_tone.h"

#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QTime>

#include <optional>

namespace oravela {

class ClinicClock;

// "HH:MM" as typed; a part-typed minute ("07:5") counts, anything else out of range does not.
std::optional<QTime> schedulePlanTime(const QString& text);
// The first `weekday` (1 = Monday) on or after the proposed day; the proposed day without a weekday.
QDate schedulePlanWeekdayDate(const QDate& proposed, std::optional<int> weekday);
QString schedulePlanDateText(const QDate& day);

int schedulePlanVisitMinutes(const QJsonObject& visit);
QString schedulePlanVisitSessions(const QJsonObject& visit);

// Who and where every session of a week is booked for.
struct SchedulePlanBooking
{
    QString patientId {};
    QString professionalName {};
    std::optional<qint64> professionalUserId {};
    std::optional<QString> room {};
};

// One appointment body per session of the week, back to back from `start` (clinic wall-clock).
JsonList planVisitPayloads(const QJsonObject& visit, const QString& groupId, const SchedulePlanBooking& booking,
    const QDateTime& start, const ClinicClock& clock);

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

// The issue lines of a validate-availability answer.
QStringList schedulePlanIssues(const QJsonObject& answer);

} // namespace oravela
