#pragma once

#include "features/settings/settings_tab_registry.h"

#include <QString>
#include <qcoro/qcorotask.h>

namespace oravela {

class ProviderScope;
class ScreenRegistry;

// "PrintTemplateBuilderScreen", the builder at "/configuracoes/modelos-impressao/:id/editor".
void registerPrintTemplatesScreens(ScreenRegistry& registry);
// The print tab's template list and builder, and the "tags-evolucao" tab.
void registerPrintTemplatesSettingsTabs(SettingsTabRegistry& tabs);
// Hands the template list to the print preview's "Gerenciar modelos de impressão".
void installPrintTemplatesManager(ProviderScope& scope);
// Opens a template in the builder; ends when the user leaves it.
QCoro::Task<> openPrintTemplateBuilder(QString templateId);

} // namespace oravela
