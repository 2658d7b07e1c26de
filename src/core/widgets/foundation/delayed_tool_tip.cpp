/*
 * Times a widget's tooltip with a single-shot timer fed by an event filter. Entering the widget
 * starts the wait; leaving, pressing or hiding it stops the wait and takes down its tip. When the
 * wait runs out, the pointer's place is looked up afresh.
 */
#include "core/widgets/foundation/delayed_tool_tip.h"

#include <QApplication>
#include <QCursor>
#include <QTimer>
#include <QToolTip>
#include <QWidget>

namespace oravela {

DelayedToolTip::DelayedToolTip(QWidget* widget, std::chrono::milliseconds delay)
    : QObject(widget)
    , m_widget(widget)
    , m_timer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    m_timer->setInterval(delay);
    connect(m_timer, &QTimer::timeout, this, &DelayedToolTip::show);
    widget->installEventFilter(this);
}

bool DelayedToolTip::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_widget)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::ToolTip:
        return true; // the platform's own delay does not apply
    case QEvent::Enter:
        m_timer->start();
        break;
    case QEvent::Leave:
    case QEvent::MouseButtonPress:
    case QEvent::Hide:
        cancel();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void DelayedToolTip::show()
{
    const QPoint pointer = QCursor::pos();
    const QWidget* under = QApplication::widgetAt(pointer);
    // A child under the pointer counts as the widget itself; null means the pointer is over no
    // widget of this application.
    if (m_widget->toolTip().isEmpty() || !under || (under != m_widget && !m_widget->isAncestorOf(under)))
        return;
    QToolTip::showText(pointer, m_widget->toolTip(), m_widget, m_widget->rect());
}

void DelayedToolTip::cancel()
{
    m_timer->stop();
    // Qt has one tooltip for the whole application, so it is hidden only when its text is this
    // widget's.
    if (QToolTip::isVisible() && QToolTip::text() == m_widget->toolTip())
        QToolTip::hideText();
}

} // namespace oravela

#include "moc_delayed_tool_tip.cpp"
