#pragma once

#include "features/treatment_plans/models/plan_catalogues.h"
#include "features/treatment_plans/models/plan_form_inputs.h"
#include "features/treatment_plans/models/plan_form_state.h"

#include <QObject>

#include <functional>

namespace oravela {

// What a change touched, so each step redraws only what it shows of it.
enum class PlanChange {
    // Texts typed into fields: totals, badges and checks follow; no field is rebuilt.
    fields,
    // Lines added, removed, split, or a line's choices: the composition cards are rebuilt.
    items,
    protocol,
    payments,
    catalogues,
    // The chosen patient arrived or changed.
    patient,
    // The whole state was replaced (a record or a draft was loaded): every step is drawn again.
    everything,
};

// The plan editor's shared state, seen by its five steps: the form, the catalogues, the inputs it was
// opened with and whether a save (or a wait that locks the editor) is running. Every change goes through
// edit(), which tells the steps.
class PlanEditor : public QObject
{
    Q_OBJECT

public:
    PlanEditor(TreatmentPlanFormInputs inputs, QObject* parent = nullptr);

    const TreatmentPlanFormInputs& inputs() const { return m_inputs; }
    const PlanFormState& state() const { return m_state; }
    const PlanCatalogues& catalogues() const { return m_catalogues; }
    bool isTemplate() const { return m_inputs.isTemplate; }
    // The saved plan's id: the edited one, or the one a create answered (the editor then edits it).
    const std::optional<QString>& planId() const { return m_planId; }
    void setPlanId(const QString& planId) { m_planId = planId; }
    bool editing() const { return m_planId.has_value(); }

    void edit(const std::function<void(PlanFormState&)>& change, PlanChange what);
    void setCatalogues(PlanCatalogues catalogues);
    void editCatalogues(const std::function<void(PlanCatalogues&)>& change);

    // Every control is disabled while the editor is busy (a save, or the bank accounts of the payments).
    bool isBusy() const { return m_busy; }
    void setBusy(bool busy);

    // The protocol as it was loaded from the service: downloads of the schedule need the saved one.
    const std::optional<QString>& savedProtocolKey() const { return m_savedProtocolKey; }
    void setSavedProtocolKey(std::optional<QString> key) { m_savedProtocolKey = std::move(key); }

Q_SIGNALS:
    void changed(oravela::PlanChange what);
    void busyChanged(bool busy);

private:
    TreatmentPlanFormInputs m_inputs;
    std::optional<QString> m_planId;
    PlanFormState m_state;
    PlanCatalogues m_catalogues;
    std::optional<QString> m_savedProtocolKey;
    bool m_busy = false;
};

} // namespace oravela
