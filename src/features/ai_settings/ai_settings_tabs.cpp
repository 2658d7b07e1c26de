/*
 * Adds three tabs to the registry, each as a route key with a function that creates its widget
 * when called.
 */
#include "features/ai_settings/ai_settings_tabs.h"

#include "features/ai_settings/screens/ai_assistants_settings_tab.h"
#include "features/ai_settings/screens/ai_usage_report_tab.h"
#include "features/ai_settings/screens/prescription_assistant_settings_tab.h"
#include "features/settings/settings_tab_registry.h"

namespace oravela {

void registerAiSettingsTabs(SettingsTabRegistry& tabs)
{
    // The route inputs stay unnamed because none of these tabs uses them; the parent given by the
    // caller owns the new widget.
    tabs.add(QStringLiteral("assistentes-ia"),
        [](const SettingsRouteInputs&, QWidget* parent) -> QWidget* { return new AiAssistantsSettingsTab(parent); });
    tabs.add(QStringLiteral("uso-de-ia"),
        [](const SettingsRouteInputs&, QWidget* parent) -> QWidget* { return new AiUsageReportTab(parent); });
    tabs.add(QStringLiteral("medicamentos"), [](const SettingsRouteInputs&, QWidget* parent) -> QWidget* {
        return new PrescriptionAssistantSettingsTab(parent);
    });
}

} // namespace oravela
