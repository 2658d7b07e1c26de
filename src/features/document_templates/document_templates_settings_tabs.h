#pragma once

namespace oravela {

class SettingsTabRegistry;

// The settings tab "documentos": the clinic's template explorer (`DocumentsScreen`). "/documentos" leads
// there ("/configuracoes?tab=documentos").
void registerDocumentTemplatesSettingsTabs(SettingsTabRegistry& tabs);

} // namespace oravela
