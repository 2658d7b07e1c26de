/*
 * Filters the field's key presses and runs the callback on a match; other events go on to the
 * field.
 */
#include "core/widgets/fields/picker_open_key.h"

#include <QKeyEvent>
#include <QWidget>

namespace oravela {

PickerOpenKey::PickerOpenKey(QWidget* field, std::function<void()> open)
    : QObject(field)
    , m_open(std::move(open))
{
    field->installEventFilter(this);
}

bool PickerOpenKey::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !static_cast<QWidget*>(watched)->isEnabled())
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // Arrow keys can carry the keypad flag, as on macOS, which would fail the exact comparison
    // with Alt.
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    const bool opens = (key->key() == Qt::Key_Down && modifiers == Qt::AltModifier)
        || (key->key() == Qt::Key_F4 && modifiers == Qt::NoModifier);
    // A held key opens the picker once; its repeats pass through.
    if (!opens || key->isAutoRepeat())
        return QObject::eventFilter(watched, event);
    m_open();
    return true;
}

} // namespace oravela

#include "moc_picker_open_key.cpp"
