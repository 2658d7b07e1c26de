#pragma once

#include "core/navigation/app_nav_item.h"
#include "core/navigation/permissions.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace oravela {

struct SidebarSection
{
    QString key;
    QString title;
};

// The guard of a location: the module a user must be able to open, and its name as the user reads it.
struct ModuleGate
{
    QString moduleKey;
    QString label;
    bool operator==(const ModuleGate&) const = default;
};

// The six sidebar sections in display order.
const QList<SidebarSection>& sidebarSections();

// The 21 entries of the main navigation, in catalogue order.
QList<AppNavItem> buildPrimaryNav();
// The entries the user sees, in the given order; entries of modules the user may only ask for come locked.
QList<AppNavItem> visibleNavItems(const UserMap& user, const QList<AppNavItem>& entries);
std::optional<AppNavItem> navItemForLocation(const QString& location, const QList<AppNavItem>& entries);
QString labelForLocation(const QString& location, const QList<AppNavItem>& entries);
std::optional<int> selectedNavIndex(const QString& location, const QList<AppNavItem>& entries);
std::optional<ModuleGate> moduleGateForLocation(const QString& location);
QString pageTitleForLocation(const QString& location);
QList<AppNavItem> sortSidebarItemsByGroup(const QList<AppNavItem>& entries);
QList<AppNavItem> applySidebarPreferences(
    const QList<AppNavItem>& entries, const QStringList& order, const QSet<QString>& hidden);
QString sidebarKeyOf(const AppNavItem& entry);
std::optional<QString> marketingRouteRedirect(const QString& location);
std::optional<QString> marketingRootRedirect(const QString& location);

} // namespace oravela
