#include "core/widgets/buttons/keyboard_return.h"

#include <QApplication>

#include <utility>

namespace oravela {

void KeyboardReturn::leaving(QWidget* control)
{
    m_away = control && control->hasFocus();
    m_control = control;
    m_movedTo = nullptr;
}

void KeyboardReturn::left()
{
    if (m_away)
        m_movedTo = QApplication::focusWidget();
}

void KeyboardReturn::comeBack()
{
    if (!std::exchange(m_away, false) || !m_control || !m_control->isEnabled() || !m_control->isVisible())
        return;
    // Moved by the user since (a click, Tab): it stays there.
    if (QApplication::focusWidget() != m_movedTo.data())
        return;
    m_control->setFocus(Qt::OtherFocusReason);
}

} // namespace oravela
