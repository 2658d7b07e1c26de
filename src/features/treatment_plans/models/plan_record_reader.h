#pragma once

#include "features/treatment_plans/models/plan_catalogues.h"
#include "features/treatment_plans/models/plan_form_state.h"

#include <QJsonObject>

namespace oravela {

// How the record was opened: editing (a plan id was given) and as a template.
struct PlanRecordMode
{
    bool editing = false;
    bool isTemplate = false;
};

// Adds a stored plan, a template or a draft to what the editor holds (TreatmentPlanRecord keys; a record
// carries its money under `pricing`). Procedures and categories are resolved against the catalogues.
void prefillPlanForm(
    PlanFormState& state, const PlanCatalogues& catalogues, const QJsonObject& record, const PlanRecordMode& mode);
// The chosen patient reduced to the keys the editor keeps; none without an id.
std::optional<QJsonObject> planPatientSummary(const QJsonObject& patient);

// A stored draft replaces the composition and the protocol; what only a fetched record tells (approved, a
// draft plan) stays as it was. Answers the step to reopen (0 to 4).
int restorePlanDraft(PlanFormState& state, const PlanCatalogues& catalogues, const QJsonObject& draft);
// The `updated_at` of the copy the draft started from (the key the snapshot writes).
std::optional<QString> planDraftBase(const QJsonObject& draft);

} // namespace oravela
