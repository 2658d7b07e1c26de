/*
 * Fills the settings slugs with content and registers the page that shows them. The tabs handed in
 * by the caller come first, this feature's own are added to them, and the finished registry goes
 * behind a shared pointer to const that the page's builder captures. Pages opened later read that
 * one set, so a tab has to be in place before registration ends.
 */
#include "features/settings/settings_screens.h"

#include "core/screens/screen_registry.h"
#include "features/settings/screens/settings_screen.h"
#include "features/settings/widgets/mentor_links_settings_tab.h"
#include "features/settings/widgets/personalization_settings_tab.h"
#include "features/settings/widgets/print_settings_tab.h"
#include "features/settings/widgets/rooms_settings_tab.h"
#include "features/settings/widgets/units_settings_tab.h"

namespace oravela {

void addOwnSettingsTabs(SettingsTabRegistry& tabs)
{
    tabs.add(QStringLiteral("salas"),
        [](const SettingsRouteInputs&, QWidget* parent) { return new RoomsSettingsTab(false, parent); });
    tabs.add(QStringLiteral("unidades"),
        [](const SettingsRouteInputs&, QWidget* parent) { return new UnitsSettingsTab(parent); });
    tabs.add(QStringLiteral("personalizacao"),
        [](const SettingsRouteInputs&, QWidget* parent) { return new PersonalizationSettingsTab(parent); });
    tabs.add(QStringLiteral("assinatura-vinculos"),
        [](const SettingsRouteInputs&, QWidget* parent) { return new MentorLinksSettingsTab(parent); });
    // Only an address that said "pulseiras" opens the wristband section; the chip's own address does not.
    tabs.add(QStringLiteral("impressoes"),
        [parts = tabs.printTabParts()](const SettingsRouteInputs& inputs, QWidget* parent) {
            // `inputs.tab` is the word from the address: "?tab=pulseiras" passes "pulseiras" on,
            // while "?tab=impressoes" passes nullopt.
            const bool wristbands = inputs.tab == u"pulseiras";
            return new PrintSettingsTab(wristbands ? std::optional(inputs.tab) : std::nullopt, parts, parent);
        });
}

void registerSettingsScreens(ScreenRegistry& registry, SettingsTabRegistry tabs)
{
    // Any setPrintTabParts call must come before this, because the print tab's builder copies the
    // parts while it is being added. A slug the caller already filled throws here.
    addOwnSettingsTabs(tabs);
    auto shared = std::make_shared<const SettingsTabRegistry>(std::move(tabs));
    registry.add(QStringLiteral("SettingsScreen"), [shared](const ScreenRequest& r, QWidget* parent) {
        return navigating(new SettingsScreen(SettingsRouteInputs::fromRoute(r.state), shared, parent), r.go);
    });
}

} // namespace oravela
