/*
 * Connects the print template widgets to the places that show them: the router's screen registry,
 * the settings tabs and the print templates manager provider. Each registration stores a factory,
 * so widgets are built only when a place asks for one. The template lists from both entry points
 * receive the same opener, and editing leads to the same builder route from either.
 */
#include "features/print_templates/print_templates_screens.h"

#include "core/routing/app_router_waits.h"
#include "core/screens/screen_registry.h"
#include "core/state/provider_scope.h"
#include "features/documents/print_templates_manager.h"
#include "features/print_templates/screens/print_template_builder_screen.h"
#include "features/print_templates/widgets/print_templates_section.h"
#include "features/print_templates/widgets/record_tags_tab.h"

namespace oravela {

QCoro::Task<> openPrintTemplateBuilder(QString templateId)
{
    auto waiting = pushAndWaitUntilBack(QStringLiteral("/configuracoes/modelos-impressao/%1/editor").arg(templateId));
    co_await std::move(waiting);
}

void registerPrintTemplatesScreens(ScreenRegistry& registry)
{
    registry.add(QStringLiteral("PrintTemplateBuilderScreen"), [](const ScreenRequest& request, QWidget* parent) {
        return navigating(
            new PrintTemplateBuilderScreen(request.state.param(QStringLiteral("id")), parent), request.go);
    });
}

void registerPrintTemplatesSettingsTabs(SettingsTabRegistry& tabs)
{
    // No record type is passed, so this tab lists tags of every kind.
    tabs.add(QStringLiteral("tags-evolucao"),
        [](const SettingsRouteInputs&, QWidget* parent) { return new RecordTagsTab(std::nullopt, parent); });
    tabs.setPrintTabParts({ [](QWidget* parent) { return new PrintTemplatesSection(openPrintTemplateBuilder, parent); },
        openPrintTemplateBuilder });
}

void installPrintTemplatesManager(ProviderScope& scope)
{
    // The factory makes the section without a parent, unlike the settings tab's, which receives
    // one.
    scope.read(printTemplatesManagerProvider).setContentFactory([] {
        return new PrintTemplatesSection(openPrintTemplateBuilder);
    });
}

} // namespace oravela
