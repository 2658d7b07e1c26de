/*
 * Reads how the editor was opened from the route, then derives the draft key and the title from
 * those inputs alone.
 */
#include "features/treatment_plans/models/plan_form_inputs.h"

#include "core/routing/route_state.h"

namespace oravela {

TreatmentPlanFormInputs planFormInputsFromRoute(const RouteState& state)
{
    TreatmentPlanFormInputs inputs;
    // An empty parameter counts as absent.
    const auto nonEmpty = [&state](const QString& key) {
        const std::optional<QString> value = state.query(key);
        return value && !value->isEmpty() ? value : std::nullopt;
    };
    if (state.params.contains(QStringLiteral("id"))) {
        inputs.planId = state.param(QStringLiteral("id"));
        // The defaults differ: with an id, only "false" makes it a plan; without one, only "true"
        // makes it a template.
        inputs.isTemplate = state.query(QStringLiteral("template")) != u"false";
        inputs.openPayment = state.query(QStringLiteral("open")) == u"pagamento";
        // With an id, the patient, source template and seller parameters are not read.
        return inputs;
    }
    inputs.patientId = nonEmpty(QStringLiteral("patient_id"));
    inputs.isTemplate = state.query(QStringLiteral("template")) == u"true";
    inputs.fromTemplateId = nonEmpty(QStringLiteral("from_template"));
    bool ok = false;
    // A missing or non-numeric seller fails the conversion and leaves the field unset.
    const qint64 seller = state.queryOr(QStringLiteral("sold_by"), QString()).toLongLong(&ok);
    if (ok)
        inputs.soldByUserId = seller;
    return inputs;
}

QString planDraftKey(const TreatmentPlanFormInputs& inputs)
{
    if (inputs.isTemplate)
        return QStringLiteral("treatment_plan_template_") + inputs.planId.value_or(QStringLiteral("novo"));
    if (inputs.planId)
        return QStringLiteral("treatment_plan_edit_") + *inputs.planId;
    // Patient 7 with source template 3 gives "treatment_plan_new_7_modelo_3", so drafts begun from
    // different templates stay apart.
    QString key = QStringLiteral("treatment_plan_new_") + inputs.patientId.value_or(QStringLiteral("sem_paciente"));
    if (inputs.fromTemplateId)
        key += QStringLiteral("_modelo_") + *inputs.fromTemplateId;
    return key;
}

QString planFormTitle(const TreatmentPlanFormInputs& inputs)
{
    QString title = inputs.editing() ? QStringLiteral("Editar plano de acompanhamento")
                                     : QStringLiteral("Novo plano de acompanhamento");
    if (inputs.isTemplate)
        title += QStringLiteral(" (modelo)");
    return title;
}

} // namespace oravela
