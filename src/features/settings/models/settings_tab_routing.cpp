/*
 * Resolves the tab named in an address to one the user can see, and builds the address of a tab. A
 * requested name first goes through the aliases, then activeSettingsSlug() picks the slug to show
 * and activeSettingsGroup() finds its group.
 */
#include "features/settings/models/settings_tab_routing.h"

#include "core/routing/route_location.h"

namespace oravela {

QString normalizeSettingsTab(const QString& slug)
{
    static const QHash<QString, QString> aliases {
        { QStringLiteral("planos"), QStringLiteral("planos-modelos") },
        { QStringLiteral("procedimentos-equipe"), QStringLiteral("profissionais") },
        { QStringLiteral("pulseiras"), QStringLiteral("impressoes") },
        { QStringLiteral("notificacoes"), QStringLiteral("geral") },
    };
    return aliases.value(slug, slug);
}

QString activeSettingsSlug(const QList<VisibleSettingsGroup>& groups, const QString& requested)
{
    for (const VisibleSettingsGroup& group : groups) {
        for (const SettingsTab& tab : group.tabs) {
            if (tab.slug == requested)
                return requested;
        }
    }
    // Relies on the first visible group having at least one tab, since first() needs a non-empty
    // list.
    return groups.isEmpty() ? QString() : groups.first().tabs.first().slug;
}

qsizetype activeSettingsGroup(const QList<VisibleSettingsGroup>& groups, const QString& slug)
{
    for (qsizetype i = 0; i < groups.size(); ++i) {
        for (const SettingsTab& tab : groups.at(i).tabs) {
            if (tab.slug == slug)
                return i;
        }
    }
    // Also the answer for an empty list, so callers must check for groups before using it as an
    // index.
    return 0;
}

QString settingsTabPath(const QString& slug)
{
    return QStringLiteral("/configuracoes?tab=") + encodeQueryComponent(slug);
}

} // namespace oravela
