#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace oravela {

// A how-to entry of the search palette: what the user wants to do and the page where it is done.
struct TaskShortcut
{
    QString label;
    QString hint;
    QString route;
    QStringList keywords;
    QString requiredRoute {};
    QString requiredSettingsTab {};
    bool adminOnly = false;
};

// What the user may reach: visible sidebar paths, visible settings slugs, administrative role.
struct TaskShortcutAccess
{
    QSet<QString> routes;
    QSet<QString> tabs;
    bool isAdmin = false;
};

const QList<TaskShortcut>& taskShortcutCatalogue();
bool taskShortcutVisible(const TaskShortcut& shortcut, const TaskShortcutAccess& access);
// Up to 5 shortcuts for a query of at least 3 letters, best match first.
QList<TaskShortcut> taskShortcutsFor(const QString& query, const TaskShortcutAccess& access);
// The first 6 visible shortcuts, for an empty query.
QList<TaskShortcut> taskSuggestions(const TaskShortcutAccess& access);

} // namespace oravela
