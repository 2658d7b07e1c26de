#pragma once

class QWidget;

namespace oravela {

class SettingsTabRegistry;

// Adds the catalogue ("procedimentos"), the categories ("categorias-procedimento") and the pricing
// parameters ("precificacao") to the settings page.
void registerProceduresSettingsTabs(SettingsTabRegistry& tabs);

// The contents other screens show in a manage dialog to fix their lists without leaving the form.
QWidget* createProceduresManageContent();
QWidget* createProcedureCategoriesManageContent();

} // namespace oravela
