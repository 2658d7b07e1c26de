#pragma once

#include "features/treatment_plans/models/plan_catalogues.h"
#include "features/treatment_plans/models/plan_form_state.h"

#include <QJsonArray>
#include <QJsonObject>

#include <optional>

namespace oravela {

// What a save sends besides the editor's state.
struct PlanSaveContext
{
    bool isTemplate = false;
    bool editing = false;
    bool asDraft = false;
    std::optional<qint64> soldByUserId {};
    // Empty: none is sent.
    QString justification {};
};

// The lines that have a reference, numbered from 1 in list order. A draft keeps a service line's own text
// (or null) as its description instead of the line's name.
QJsonArray buildPlanItemsPayload(const PlanFormState& state, const PlanCatalogues& catalogues, bool forDraft = false);
// The flat body of POST/PUT /v1/treatment-plans (the money at the top level, not under `pricing`).
QJsonObject buildPlanSaveBody(
    const PlanFormState& state, const PlanCatalogues& catalogues, const PlanSaveContext& save);
// The save of an edited plan: the entries that differ from the plan as it opened, and always the status the
// save asks for and its reason (what the service takes as the action, not as a field); a value emptied (a
// description, a fee, a discount) goes as null, as leaving it out would keep what was stored; a discount
// taken away also brings the title, which the service reads as a whole save of the pricing.
QJsonObject planEditChanges(const QJsonObject& opened, const QJsonObject& edited);
// What the local draft keeps, in the record's own shape so that the pre-filling reads it back; empty when
// there is nothing worth keeping (no title and no line with a reference).
QJsonObject buildPlanDraftSnapshot(const PlanFormState& state, const PlanCatalogues& catalogues, int step);

} // namespace oravela
