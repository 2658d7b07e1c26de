/*
 * Filters a button's key presses so that a plain Enter clicks it.
 */
#include "core/widgets/buttons/enter_key_click.h"

#include <QAbstractButton>
#include <QKeyEvent>

namespace oravela {

EnterKeyClick::EnterKeyClick(QAbstractButton* button)
    : QObject(button)
    , m_button(button)
{
    button->installEventFilter(this);
}

bool EnterKeyClick::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_button || event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // The keypad's Enter carries KeypadModifier, so that bit is masked out; Ctrl+Enter still fails
    // the test.
    const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (!enter || !plain || !m_button->isEnabled())
        return false;
    // Holding the key clicks once: the repeats are consumed without a click.
    if (!key->isAutoRepeat())
        m_button->click();
    return true;
}

} // namespace oravela

#include "moc_enter_key_click.cpp"
