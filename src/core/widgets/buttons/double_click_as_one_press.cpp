#include "core/widgets/buttons/double_click_as_one_press.h"

#include <QAbstractButton>
#include <QEvent>

namespace oravela {

DoubleClickAsOnePress::DoubleClickAsOnePress(QAbstractButton* button)
    : QObject(button)
    , m_button(button)
{
    button->installEventFilter(this);
}

bool DoubleClickAsOnePress::eventFilter(QObject* watched, QEvent* event)
{
    // Without the second press the release that follows it finds the button up and clicks nothing.
    if (watched == m_button && event->type() == QEvent::MouseButtonDblClick)
        return true;
    return QObject::eventFilter(watched, event);
}

} // namespace oravela

#include "moc_double_click_as_one_press.cpp"
