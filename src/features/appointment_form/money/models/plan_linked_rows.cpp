/*
 * Books plan sessions as further activities, takes them out again, and adjusts a composition by
 * single plan supplies. Sessions are matched by plan item id and supplies by stock item id, and an
 * empty id matches nothing. The state or composition passed in is changed in place.
 */
#include "features/appointment_form/money/models/plan_linked_rows.h"

#include <algorithm>

namespace oravela {

namespace {

// Only what names the activity counts: a row with minutes, a professional or a room already set is
// still blank and may be reused.
bool planRowIsBlank(const AdditionalService& row)
{
    return !row.procedureId && !row.pendingCategoryId && row.label.trimmed().isEmpty();
}

QString planRowMinutesText(std::optional<int> minutes)
{
    return minutes && *minutes > 0 ? QString::number(*minutes) : QString();
}

} // namespace

void addPlanLinkedActivity(AppointmentMoneyState& state, const PlanLinkedActivity& activity, int defaultMinutes)
{
    // An activity without a procedure keeps its own minutes, even 0, and its duration text is then
    // left empty.
    const int minutes = activity.procedureId && activity.roomMinutes < 1 ? defaultMinutes : activity.roomMinutes;
    const auto blank = std::ranges::find_if(state.additional, planRowIsBlank);
    const bool reuse = activity.procedureId && blank != state.additional.end();
    // A reused row keeps its key and its professional and room overrides, since only the fields
    // below are overwritten.
    AdditionalService& row = reuse ? *blank : state.addRow();
    row.procedureId = activity.procedureId;
    row.pendingCategoryId = activity.pendingCategoryId;
    row.label = activity.label;
    row.procedureMinutes = minutes;
    row.durationText = planRowMinutesText(minutes);
    row.professionalDurationText = planRowMinutesText(activity.professionalMinutes);
    row.confirmed = true;
    row.planId = activity.planId;
    row.planItemId = activity.planItemId;
    // Supplies loaded for the row's earlier content must not be sent for the plan's activity.
    row.composition.reset();
    row.compositionProcedureId.reset();
}

bool hasPlanLinkedActivity(const AppointmentMoneyState& state, const QString& planItemId)
{
    return !planItemId.isEmpty() && std::ranges::any_of(state.additional, [&planItemId](const AdditionalService& row) {
        return row.planItemId == planItemId;
    });
}

bool removePlanLinkedActivity(AppointmentMoneyState& state, const QString& planItemId)
{
    // At most one row goes per call. A row without a plan item cannot match, because an absent id
    // differs from every text.
    const auto found = std::ranges::find_if(
        state.additional, [&planItemId](const AdditionalService& row) { return row.planItemId == planItemId; });
    if (planItemId.isEmpty() || found == state.additional.end())
        return false;
    state.additional.erase(found);
    return true;
}

void removePlanLinkedActivities(AppointmentMoneyState& state)
{
    // Rows that carry a plan but no plan item stay.
    state.additional.removeIf([](const AdditionalService& row) { return row.planItemId.has_value(); });
}

void bumpPlanSupply(SupplyComposition& composition, const SupplyEntry& supply, double delta)
{
    if (supply.stockItemId.isEmpty())
        return;
    SupplyList& list = composition.current;
    const auto found = std::ranges::find_if(
        list, [&supply](const SupplyEntry& entry) { return entry.stockItemId == supply.stockItemId; });
    if (found == list.end()) {
        // Taking off a supply that is not there leaves the composition as loaded.
        if (delta <= 0)
            return;
        SupplyEntry added = supply;
        // The supply's own quantity is replaced: one listed with 3 and bumped by 1 joins with 1.
        added.quantity = delta;
        list.append(added);
    } else if (found->quantity + delta > 0) {
        // From 2 units, a delta of -1 leaves 1; another -1 reaches zero, and the line is erased.
        found->quantity += delta;
    } else {
        list.erase(found);
    }
    // The early returns skip this, so a bump without effect does not by itself cause supplies to
    // be sent. The base list is left alone, which lets an erased loaded supply still be sent with
    // zero.
    composition.touched = true;
}

} // namespace oravela
