#pragma once

#include "features/appointment_form/plan/plan_coverage.h"
#include "features/appointment_form/plan/plan_link.h"
#include "features/appointment_form/plan/plan_session_rules.h"

#include <QJsonObject>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

namespace oravela {

class ClinicClock;

// What the plan cards read of the form.
struct PlanCardState
{
    const PlanCoverage& coverage;
    const PlanLink& link;
    const PlanDayContext& day;
    bool editing = false;
    std::optional<QString> openSchedulePlanId {};
    // On wide windows an open schedule stands beside the form instead of inside its card.
    bool wide = false;
    // Plan items booked as further activities of the visit.
    QStringList activityItemIds {};
};

// What the cards' controls do.
struct PlanCardActions
{
    std::function<void(const QJsonObject& match)> toggleMatch {};
    std::function<void(const QJsonObject& plan, const QJsonObject& item)> applyItem {};
    std::function<void(const QJsonObject& plan)> scheduleWholePlan {};
    std::function<void(const QString& planId)> toggleSchedule {};
};

QWidget* buildPlanMatchCard(
    QWidget* parent, const QJsonObject& match, const PlanCardState& state, const PlanCardActions& actions);
QWidget* buildPlanCard(
    QWidget* parent, const QJsonObject& plan, const PlanCardState& state, const PlanCardActions& actions);
QWidget* buildPlanItemTile(QWidget* parent, const QJsonObject& plan, const QJsonObject& item,
    const PlanCardState& state, const PlanCardActions& actions);
QWidget* buildPlanScheduleTable(QWidget* parent, const QJsonObject& plan, const ClinicClock& clock);

} // namespace oravela
