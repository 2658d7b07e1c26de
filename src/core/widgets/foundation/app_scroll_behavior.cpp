#include "core/widgets/foundation/app_scroll_behavior.h"

#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextEdit>
#include <QWheelEvent>

namespace oravela {

namespace {

// The multi-line text field whose viewport `watched` is, or null.
QAbstractScrollArea* multilineFieldOf(QObject* watched)
{
    auto* viewport = qobject_cast<QWidget*>(watched);
    if (!viewport)
        return nullptr;
    QWidget* owner = viewport->parentWidget();
    auto* area = qobject_cast<QAbstractScrollArea*>(owner);
    if (!area || area->viewport() != viewport)
        return nullptr;
    if (!qobject_cast<QTextEdit*>(area) && !qobject_cast<QPlainTextEdit*>(area))
        return nullptr;
    return area;
}

} // namespace

void AppScrollBehavior::install() { QCoreApplication::instance()->installEventFilter(this); }

bool AppScrollBehavior::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Wheel)
        return false;
    auto* wheel = static_cast<QWheelEvent*>(event);
    // Ctrl+wheel keeps the field's own zoom.
    if (wheel->modifiers() & Qt::ControlModifier)
        return false;
    QAbstractScrollArea* field = multilineFieldOf(watched);
    if (!field)
        return false;
    const QPoint delta = wheel->angleDelta();
    QScrollBar* bar
        = std::abs(delta.x()) > std::abs(delta.y()) ? field->horizontalScrollBar() : field->verticalScrollBar();
    QCoreApplication::sendEvent(bar, wheel);
    wheel->accept();
    return true;
}

} // namespace oravela

#include "moc_app_scroll_behavior.cpp"
