/*
 * Applies each change to the editor's shared state first and signals it afterwards, so a step that
 * reads the state on changed() finds the new values.
 */
#include "features/treatment_plans/models/plan_editor.h"

namespace oravela {

// m_planId is read from m_inputs because inputs has been moved from; m_inputs must stay declared
// before it.
PlanEditor::PlanEditor(TreatmentPlanFormInputs inputs, QObject* parent)
    : QObject(parent)
    , m_inputs(std::move(inputs))
    , m_planId(m_inputs.planId)
{
    m_state.patientId = m_inputs.patientId;
}

void PlanEditor::edit(const std::function<void(PlanFormState&)>& change, PlanChange what)
{
    change(m_state);
    Q_EMIT changed(what);
}

void PlanEditor::setCatalogues(PlanCatalogues catalogues)
{
    m_catalogues = std::move(catalogues);
    Q_EMIT changed(PlanChange::catalogues);
}

void PlanEditor::editCatalogues(const std::function<void(PlanCatalogues&)>& change)
{
    change(m_catalogues);
    Q_EMIT changed(PlanChange::catalogues);
}

void PlanEditor::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    Q_EMIT busyChanged(busy);
}

} // namespace oravela

#include "moc_plan_editor.cpp"
