/*
 * Filters the view's key presses and passes its current item to the matching callback before the
 * view sees the key.
 */
#include "core/widgets/data/item_view_keys.h"

#include <QAbstractItemView>
#include <QKeyEvent>

namespace oravela {

ItemViewKeys::ItemViewKeys(QAbstractItemView* view, Run onEnter, Run onSpace)
    : QObject(view)
    , m_view(view)
    , m_onEnter(std::move(onEnter))
    , m_onSpace(std::move(onSpace))
{
    view->installEventFilter(this);
}

bool ItemViewKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_view || event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // Enter on the number pad carries the keypad modifier, so that one is ignored.
    const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // Other keys give an empty function and go on to the view.
    const Run& run = enter ? m_onEnter : key->key() == Qt::Key_Space ? m_onSpace : Run();
    const QModelIndex current = m_view->currentIndex();
    if (!plain || !run || !current.isValid())
        return false;
    // A held key runs once, but its repeats are still swallowed.
    if (!key->isAutoRepeat())
        run(current);
    return true;
}

} // namespace oravela

#include "moc_item_view_keys.cpp"
