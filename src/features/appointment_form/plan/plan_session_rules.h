#pragma once

#include "core/theme/badge_tone.h"

#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace oravela {

class ClinicClock;

// What the plan rules need to know of the moment: the appointment's day and the clinic's clock.
struct PlanDayContext
{
    const ClinicClock& clock;
    QDate appointmentDay {};
};

// A date-time of a plan record as clinic wall-clock fields; a date without time is that day at midnight
// (an instant near midnight read without the clinic's offset would land on the wrong day).
std::optional<QDateTime> planClinicTime(const ClinicClock& clock, const QJsonValue& value);
std::optional<QDate> planClinicDay(const ClinicClock& clock, const QJsonValue& value);
QString planDayText(const ClinicClock& clock, const QJsonValue& value, const QString& pattern);

// The icon is a registry name: the calendar's state (busy, of the month, ticked) is part of the status.
struct SessionStatus
{
    BadgeTone tone = BadgeTone::success;
    QString icon = QStringLiteral("event_available");
    std::optional<QString> label {};
};

struct ItemReadiness
{
    int days = 0;
    bool ready = true;
};

std::optional<int> frequencyIntervalDays(const QString& frequency);
std::optional<ItemReadiness> itemReadiness(const QJsonObject& item, const PlanDayContext& day);
bool bookedCoversSelectedDate(const QJsonObject& item, const QDate& bookedDay, const QDate& appointmentDay);
SessionStatus planSessionStatus(
    const QJsonObject& record, const PlanDayContext& day, bool linked = false, bool scheduled = false);

struct PlanBadge
{
    QString label {};
    BadgeTone tone = BadgeTone::neutral;
    // A registry icon before the label, when it has one.
    QString icon {};
};

// "Última!" or "Poucas" from the sessions left of the sessions sold.
std::optional<PlanBadge> planRemainingBadge(qint64 remaining, qint64 total);

// The item's sessions left: a warning badge near the end, else a plain text.
struct ItemProgress
{
    std::optional<PlanBadge> badge {};
    QString text {};
    double fraction = 0;
    QString count {};
};
ItemProgress planItemProgress(qint64 consumed, qint64 quantity);

QString planProgressText(qint64 done, qint64 total);
double planProgressFraction(qint64 done, qint64 total);
std::optional<QString> planStartLabel(const QJsonObject& plan, const ClinicClock& clock);
std::optional<QString> planUnavailableMessage(const QJsonObject& match, const ClinicClock& clock);

// The booking's place among the item's sessions.
struct SessionPosition
{
    int n = 1;
    int total = 1;
};
SessionPosition markedSessionPosition(const QJsonObject& item, bool editingThisItem);
std::optional<PlanBadge> lastSessionsBadge(const SessionPosition& position);
std::optional<QString> earlyScheduleMessage(const QJsonObject& item, const PlanDayContext& day);

} // namespace oravela
