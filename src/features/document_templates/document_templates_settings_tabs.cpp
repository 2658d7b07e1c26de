/*
 * Adds the "documentos" tab to the settings registry with a factory that builds a DocumentsScreen
 * under the given parent, ignoring the route inputs.
 */
#include "features/document_templates/document_templates_settings_tabs.h"

#include "features/document_templates/screens/documents_screen.h"
#include "features/settings/settings_tab_registry.h"

namespace oravela {

void registerDocumentTemplatesSettingsTabs(SettingsTabRegistry& tabs)
{
    tabs.add(QStringLiteral("documentos"),
        [](const SettingsRouteInputs&, QWidget* parent) { return new DocumentsScreen(parent); });
}

} // namespace oravela
