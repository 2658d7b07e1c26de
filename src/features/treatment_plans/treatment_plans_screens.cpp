/*
 * Tells the screen and settings registries how to build the plans screens. The registries receive
 * factories, so a widget is made only when one is called, under the parent given then.
 */
#include "features/treatment_plans/treatment_plans_screens.h"

#include "core/screens/screen_registry.h"
#include "features/settings/settings_tab_registry.h"
#include "features/treatment_plans/screens/treatment_plan_form_screen.h"
#include "features/treatment_plans/screens/treatment_plans_screen.h"
#include "features/treatment_plans/widgets/plan_templates_tab.h"

namespace oravela {

void registerTreatmentPlansScreens(ScreenRegistry& registry)
{
    registry.add(QStringLiteral("TreatmentPlanFormScreen"), [](const ScreenRequest& request, QWidget* parent) {
        // The callback is left empty here; the dialog version of the editor passes one to close
        // itself.
        return new TreatmentPlanFormScreen(planFormInputsFromRoute(request.state), {}, parent);
    });
    registry.add(QStringLiteral("TreatmentPlansScreen"), [](const ScreenRequest& request, QWidget* parent) {
        const std::optional<QString> status = request.state.query(QStringLiteral("status"));
        // `?status=` with no value opens the list as if the parameter were absent.
        return new TreatmentPlansScreen(status && !status->isEmpty() ? status : std::nullopt, parent);
    });
}

void registerTreatmentPlansSettingsTabs(SettingsTabRegistry& tabs)
{
    tabs.add(QStringLiteral("planos-modelos"),
        [](const SettingsRouteInputs&, QWidget* parent) -> QWidget* { return new PlanTemplatesTab(parent); });
}

// Created without a parent, so the caller has to give it one.
QWidget* createPlanTemplatesManageContent() { return new PlanTemplatesTab; }

} // namespace oravela
