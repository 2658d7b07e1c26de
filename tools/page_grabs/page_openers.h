#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QAbstractButton;
class QAction;
class QMenu;
class QWidget;

namespace oravela::grabs {

// Whether a button so labelled opens something to fill or read: "Novo …", "Nova …", "Editar", "Adicionar …",
// and the like; never one that deletes, leaves, exports or prints.
bool opensSomething(const QString& label);
// What a button says: its text, or its tooltip when it shows only an icon.
QString buttonLabel(const QAbstractButton* button);
// The labels of the buttons shown under `root` that open something, and of the page header's own actions,
// each once, in the order they sit.
QStringList openerLabels(QWidget* root);
// The enabled button shown under `root` with this label, or null.
QAbstractButton* shownOpener(QWidget* root, const QString& label);
// The entries of a menu worth opening (enabled, not a separator, not a sub-menu, not one that deletes).
QList<QAction*> menuEntries(const QMenu* menu);

// The dialogs and menus shown now, but the main window.
QList<QWidget*> shownPopups(const QWidget* window);
// Closes them all, newest first, even a dialog that guards its leaving.
void closePopups(const QWidget* window);
// Whether a skeleton or a spinner of the kit still shows under `root`.
bool stillLoading(const QWidget* root);

} // namespace oravela::grabs
