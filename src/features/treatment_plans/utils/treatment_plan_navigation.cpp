/*
 * Leaves the plan editor: the router's own history comes first, and a fixed path is used only when
 * there is nothing to pop.
 */
#include "features/treatment_plans/utils/treatment_plan_navigation.h"

#include "core/routing/app_router.h"
#include "core/routing/patient_paths.h"
#include "core/state/provider_scope.h"

namespace oravela {

QString treatmentPlanFallbackPath(bool isTemplate, const std::optional<QString>& patientId)
{
    if (!isTemplate && patientId && !patientId->isEmpty())
        return patientPlansTabPath(*patientId);
    // A plan whose patient is unknown or empty lands here too, not only templates.
    return QStringLiteral("/configuracoes?tab=planos-modelos");
}

void navigateTreatmentPlanFallback(bool isTemplate, const std::optional<QString>& patientId)
{
    AppRouter& router = readProvider(appRouterProvider);
    if (router.canPop())
        router.pop();
    else
        router.go(treatmentPlanFallbackPath(isTemplate, patientId));
}

} // namespace oravela
