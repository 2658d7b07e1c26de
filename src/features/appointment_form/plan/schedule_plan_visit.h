#pragma once

#include "domain/appointments/appointment_series.h"
#include "domain/appointments/plan_week_series.h"
#include "features/appointment_form/plan/schedule_plan_rules.h"

#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QStringList>

#include <memory>
#include <optional>

namespace oravela {

// One week of the proposal as the user adjusts it.
struct SchedulePlanVisit
{
    QJsonObject visit {};
    QDate proposedDate {};
    QDate chosenDate {};
    QString timeText {};
    bool selected = true;
    bool timeAdjusted = false;
    bool dateAdjusted = false;
    SchedulePlanCheck check = SchedulePlanCheck::notChecked;
    QStringList issues {};
    // Bumped by every check; an answer for an older one is dropped.
    int checkTicket = 0;
    bool created = false;
    std::optional<QString> failure {};
    // The week's sessions with what was sent of them: a retry goes on with the session that failed, still
    // tied to the week, and creates none twice.
    std::shared_ptr<AppointmentSeries> series {};
    // What `series` was made for, and whether its last answer was lost: sent again unchanged, the week keeps
    // its keys, so a session the service stored before the answer was lost is not booked twice.
    std::optional<QDateTime> seriesStart {};
    PlanWeekBooking seriesBooking {};
    bool answerLost = false;

    std::optional<QDateTime> start() const;
};

} // namespace oravela
