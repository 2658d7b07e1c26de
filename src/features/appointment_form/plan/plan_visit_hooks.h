#pragma once

#include "features/appointment_form/money/models/plan_linked_rows.h"
#include "features/appointment_form/plan/additional_plan_coverage.h"

#include <QStringList>

#include <functional>

class QObject;

namespace oravela {

class AppointmentMoneyPanel;

// The visit's further activities and supplies, which ticked plan items join.
struct PlanVisitHooks
{
    std::function<QStringList()> activityItemIds {};
    std::function<void(const PlanLinkedActivity& activity)> addActivity {};
    std::function<void(const QString& planItemId)> removeActivity {};
    std::function<void()> removeAllActivities {};
    std::function<void(const SupplyEntry& supply, double delta)> bumpSupply {};
    std::function<QList<PlanVisitRow>()> rows {};
    std::function<void(const CoveredAdditional& entry)> linkRow {};
    // Calls `changed` (while `context` lives) whenever the further activities are redrawn.
    std::function<void(QObject* context, std::function<void()> changed)> watchRows {};
};

PlanVisitHooks planVisitHooks(AppointmentMoneyPanel& money);

} // namespace oravela
