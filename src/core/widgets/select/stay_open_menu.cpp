/*
 * Takes left-button releases and Return, Enter or Space ahead of QMenu and triggers a tickable
 * entry directly, skipping the base handler that would close the menu.
 */
#include "core/widgets/select/stay_open_menu.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace oravela {

StayOpenMenu::StayOpenMenu(QWidget* parent)
    : QMenu(parent)
{
}

bool StayOpenMenu::tickInPlace(QAction* action)
{
    // Null (no entry there), plain, disabled and submenu entries are left to QMenu's usual
    // handling.
    if (!action || !action->isCheckable() || !action->isEnabled() || action->menu())
        return false;
    action->trigger();
    return true;
}

void StayOpenMenu::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && tickInPlace(actionAt(event->position().toPoint()))) {
        event->accept();
        return;
    }
    QMenu::mouseReleaseEvent(event);
}

void StayOpenMenu::keyPressEvent(QKeyEvent* event)
{
    const bool choose
        = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space;
    if (choose && tickInPlace(activeAction())) {
        event->accept();
        return;
    }
    QMenu::keyPressEvent(event);
}

} // namespace oravela

#include "moc_stay_open_menu.cpp"
