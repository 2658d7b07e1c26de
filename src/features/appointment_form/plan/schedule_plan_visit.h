#pragma once

#include "features/appointment_form/plan/schedule_plan_rules.h"

#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QStringList>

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
    // Kept across a retry so the sessions of one week stay tied and none is created twice.
    QString groupId {};
    int postedSessions = 0;

    std::optional<QDateTime> start() const;
};

} // namespace oravela
