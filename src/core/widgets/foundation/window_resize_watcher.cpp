#include "core/widgets/foundation/window_resize_watcher.h"

#include <QEvent>
#include <QWidget>

namespace oravela {

WindowResizeWatcher::WindowResizeWatcher(QWidget* widget, std::function<void()> onChange)
    : QObject(widget)
    , m_widget(widget)
    , m_onChange(std::move(onChange))
{
    widget->installEventFilter(this);
}

QWidget* WindowResizeWatcher::decidingWindow(QWidget* widget)
{
    QWidget* window = widget->window();
    return window->parentWidget() ? window->parentWidget()->window() : window;
}

void WindowResizeWatcher::follow()
{
    QWidget* window = decidingWindow(m_widget);
    if (window == m_window)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    window->installEventFilter(this);
}

bool WindowResizeWatcher::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_widget && event->type() == QEvent::Show) {
        follow();
        m_onChange();
    } else if (watched == m_window && watched != m_widget && event->type() == QEvent::Resize) {
        m_onChange();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace oravela

#include "moc_window_resize_watcher.cpp"
