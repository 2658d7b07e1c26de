#pragma once

#include "features/appointment_form/money/models/appointment_money_state.h"

#include <QString>

#include <optional>

namespace oravela {

// A plan session booked as a further activity of the visit.
struct PlanLinkedActivity
{
    QString planId;
    QString planItemId;
    std::optional<QString> procedureId {};
    std::optional<QString> pendingCategoryId {};
    QString label {};
    int roomMinutes = 0;
    std::optional<int> professionalMinutes {};
};

// Books the session in the first blank row when there is one (a procedure only), else in a new row; a
// procedure without minutes of its own lasts `defaultMinutes`, like any other activity.
void addPlanLinkedActivity(AppointmentMoneyState& state, const PlanLinkedActivity& activity, int defaultMinutes);
bool hasPlanLinkedActivity(const AppointmentMoneyState& state, const QString& planItemId);
// False when no row holds that plan item.
bool removePlanLinkedActivity(AppointmentMoneyState& state, const QString& planItemId);
void removePlanLinkedActivities(AppointmentMoneyState& state);

// A plan supply's tick kept until the main composition it changes was read.
struct PlanSupplyBump
{
    SupplyEntry supply;
    double delta = 0;
};

// One unit of a plan's supply joins (delta > 0) or leaves the main composition; the line goes at zero.
void bumpPlanSupply(SupplyComposition& composition, const SupplyEntry& supply, double delta);

} // namespace oravela
