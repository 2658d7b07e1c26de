/*
 * Turns the list of marketing modules into chips, in the list's order, and wraps them in a named
 * chip bar.
 */
#include "features/marketing/marketing_tab_chips.h"

#include "core/routing/app_router.h"
#include "core/state/provider_scope.h"
#include "features/marketing/models/marketing_modules.h"

namespace oravela {

QList<AppTabChipItem> marketingTabChipItems(const QString& currentKey)
{
    QList<AppTabChipItem> items;
    for (const MarketingModuleConfig& module : marketingModuleConfigs()) {
        AppTabChipItem item;
        item.label = module.title;
        item.selected = module.key == currentKey;
        // The route is copied into the callback, which runs long after the loop's reference has
        // ended. The router is looked up at the tap.
        item.onTap = [route = module.route] { readProvider(appRouterProvider).go(route); };
        items.append(item);
    }
    return items;
}

AppTabChipBar* makeMarketingTabChipBar(const QString& currentKey, QWidget* parent)
{
    auto* bar = new AppTabChipBar(marketingTabChipItems(currentKey), parent);
    bar->setObjectName(QStringLiteral("marketingTabChips"));
    return bar;
}

} // namespace oravela
