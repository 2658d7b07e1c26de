#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace oravela {

struct RouteState;

// How a plan editor was opened; fixed for its life.
struct TreatmentPlanFormInputs
{
    // The plan or template edited; none for a new one.
    std::optional<QString> planId {};
    // The patient of a new plan.
    std::optional<QString> patientId {};
    bool isTemplate = false;
    // A template whose content pre-fills a new plan.
    std::optional<QString> fromTemplateId {};
    std::optional<qint64> soldByUserId {};
    // Opens the payment configuration once loaded.
    bool openPayment = false;

    bool editing() const { return planId.has_value(); }
};

// "/planos/novo" (patient_id, template, from_template, sold_by) and /planos/:id/editar (template, open).
TreatmentPlanFormInputs planFormInputsFromRoute(const RouteState& state);
// The editor's key in the local drafts: per template, per edited plan, or per patient and source template.
QString planDraftKey(const TreatmentPlanFormInputs& inputs);
// "Novo plano de acompanhamento", "Editar plano de acompanhamento (modelo)", …
QString planFormTitle(const TreatmentPlanFormInputs& inputs);

} // namespace oravela
