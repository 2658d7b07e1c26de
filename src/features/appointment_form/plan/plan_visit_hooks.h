#pragma once

#include "features/appointment_form/money/models/plan_linked_rows.h"

#include <QStringList>

#include <functional>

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
};

PlanVisitHooks planVisitHooks(AppointmentMoneyPanel& money);

} // namespace oravela
