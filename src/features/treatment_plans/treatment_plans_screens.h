#pragma once

class QWidget;

namespace oravela {

class ScreenRegistry;
class SettingsTabRegistry;

// The plan editor for "/planos/novo" and "/planos/:id/editar" ("TreatmentPlanFormScreen") and the plans list
// "/planos/lista" ("TreatmentPlansScreen", `status`).
void registerTreatmentPlansScreens(ScreenRegistry& registry);
// The plan templates tab of the settings page ("planos-modelos").
void registerTreatmentPlansSettingsTabs(SettingsTabRegistry& tabs);
// The same tab as the content of a manage dialog.
QWidget* createPlanTemplatesManageContent();

} // namespace oravela
