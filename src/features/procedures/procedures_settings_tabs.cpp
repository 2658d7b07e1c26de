/*
 * Supplies the procedure settings screens in two ways: as factories the settings page calls by tab
 * id, and as widgets built on request.
 */
#include "features/procedures/procedures_settings_tabs.h"

#include "features/procedures/widgets/pricing_settings_tab.h"
#include "features/procedures/widgets/procedure_categories_tab.h"
#include "features/procedures/widgets/procedures_settings_tab.h"
#include "features/settings/settings_tab_registry.h"

namespace oravela {

void registerProceduresSettingsTabs(SettingsTabRegistry& tabs)
{
    // Of the three tabs, this one takes values from the route: the procedure, edit and
    // new-procedure inputs. The other two factories ignore theirs.
    tabs.add(QStringLiteral("procedimentos"), [](const SettingsRouteInputs& in, QWidget* parent) -> QWidget* {
        return new ProceduresSettingsTab({ in.procedure, in.edit, in.newProcedure }, parent);
    });
    tabs.add(QStringLiteral("categorias-procedimento"),
        [](const SettingsRouteInputs&, QWidget* parent) -> QWidget* { return new ProcedureCategoriesTab(parent); });
    tabs.add(QStringLiteral("precificacao"),
        [](const SettingsRouteInputs&, QWidget* parent) -> QWidget* { return new PricingSettingsTab(parent); });
}

// Built without a parent, so the caller must take ownership of the widget.
QWidget* createProceduresManageContent() { return new ProceduresSettingsTab; }

QWidget* createProcedureCategoriesManageContent() { return new ProcedureCategoriesTab; }

} // namespace oravela
