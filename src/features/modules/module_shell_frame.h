#pragma once

#include "core/navigation/app_nav_item.h"

#include <QList>
#include <QWidget>

namespace oravela {

// The frame of a module family's pages: its sub-navigation (when given) above the page.
class ModuleShellFrame : public QWidget
{
    Q_OBJECT

public:
    // Takes ownership of `page`. No sub-navigation when `items` is empty.
    ModuleShellFrame(const QString& title, const QString& location, const QList<AppNavItem>& items,
        bool hideTitleWhenCompact, QWidget* page, QWidget* parent = nullptr);
};

// The frames of the three module families that share a sub-navigation.
QWidget* crmModuleShell(const QString& location, QWidget* page);
QWidget* timeClockModuleShell(const QString& location, QWidget* page);
QWidget* platformAdminModuleShell(const QString& location, QWidget* page);

} // namespace oravela
