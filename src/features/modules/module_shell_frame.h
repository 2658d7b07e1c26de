#pragma once

#include "core/navigation/app_nav_item.h"

#include <QList>
#include <QWidget>

class QVBoxLayout;

namespace oravela {

// The frame of a module family's pages: its sub-navigation (when given) above the page.
class ModuleShellFrame : public QWidget
{
    Q_OBJECT

public:
    // No sub-navigation when `items` is empty.
    ModuleShellFrame(const QString& title, const QString& location, const QList<AppNavItem>& items,
        bool hideTitleWhenCompact, QWidget* parent = nullptr);

    // Puts `page` (ownership taken, once) below the sub-navigation. A page built inside the frame stays where it
    // is: moving a styled page to another parent styles all of it again.
    void setPage(QWidget* page);

private:
    QVBoxLayout* m_column;
};

// The frames of the three module families that share a sub-navigation, made before their page.
ModuleShellFrame* crmModuleShell(const QString& location, QWidget* parent = nullptr);
ModuleShellFrame* timeClockModuleShell(const QString& location, QWidget* parent = nullptr);
ModuleShellFrame* platformAdminModuleShell(const QString& location, QWidget* parent = nullptr);

} // namespace oravela
