#pragma once

#include "core/navigation/nav_icon.h"
#include "core/navigation/permissions.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace oravela {

// One tab of the settings page; "/configuracoes?tab=" + slug opens it.
struct SettingsTab
{
    QString slug {};
    QString label {};
    NavIcon icon = NavIcon::settings;
    // A module that must be viewable; none when empty.
    QString moduleKey {};
    // Modules of which one must be viewable; when not empty, moduleKey is not consulted.
    QStringList anyModuleKeys {};
    QString featureFlag {};
    bool adminOnly = false;
};

struct SettingsGroup
{
    QString key {};
    QString title {};
    NavIcon icon = NavIcon::settings;
    QStringList tabSlugs {};
};

struct VisibleSettingsGroup
{
    SettingsGroup group;
    QList<SettingsTab> tabs {};
};

const QList<SettingsTab>& settingsTabCatalogue();
const QList<SettingsGroup>& settingsGroupCatalogue();
QList<SettingsTab> visibleSettingsTabs(const UserMap& user);
QList<VisibleSettingsGroup> visibleSettingsGroups(const UserMap& user);

} // namespace oravela
