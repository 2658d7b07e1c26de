#include "core/widgets/foundation/select_on_pointer_down.h"

#include <QChildEvent>
#include <QMouseEvent>
#include <QWidget>

namespace oravela {

SelectOnPointerDown::SelectOnPointerDown(QWidget* target, std::function<void()> onSelect)
    : QObject(target)
    , m_onSelect(std::move(onSelect))
{
    watch(target);
}

void SelectOnPointerDown::watch(QObject* object)
{
    object->installEventFilter(this);
    for (QObject* child : object->children()) {
        if (child->isWidgetType())
            watch(child);
    }
}

bool SelectOnPointerDown::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ChildAdded:
        if (QObject* child = static_cast<QChildEvent*>(event)->child(); child->isWidgetType())
            watch(child);
        break;
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && !m_pressed) {
            m_pressed = true;
            // Nothing of this object is touched after the choice, which may have scheduled its deletion.
            m_onSelect();
            return false;
        }
        break;
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            m_pressed = false;
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace oravela

#include "moc_select_on_pointer_down.cpp"
