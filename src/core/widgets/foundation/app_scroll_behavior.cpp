#include "core/widgets/foundation/app_scroll_behavior.h"

#include <QAbstractSpinBox>
#include <QComboBox>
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

// A select, spin box or date/time field without focus under `watched`, or null.
QWidget* wheelUnfocusedValueField(QObject* watched)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!qobject_cast<QComboBox*>(widget) && !qobject_cast<QAbstractSpinBox*>(widget))
        return nullptr;
    return widget->hasFocus() ? nullptr : widget;
}

// Qt hands a turn of the wheel over a select or spin box the keyboard focus first when its policy asks so
// (their default), and the value would then change under a pointer that was only passing by.
void keepWheelFromFocusing(QObject* watched)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!qobject_cast<QComboBox*>(widget) && !qobject_cast<QAbstractSpinBox*>(widget))
        return;
    if ((widget->focusPolicy() & Qt::WheelFocus) == Qt::WheelFocus)
        widget->setFocusPolicy(Qt::StrongFocus);
}

QAbstractScrollArea* wheelScrollAreaBehind(QWidget* widget)
{
    for (QWidget* above = widget->parentWidget(); above; above = above->parentWidget()) {
        if (auto* area = qobject_cast<QAbstractScrollArea*>(above))
            return area;
    }
    return nullptr;
}

bool wheelScrolls(QAbstractScrollArea* area, QWheelEvent* wheel)
{
    const QPoint delta = wheel->angleDelta();
    QScrollBar* bar
        = std::abs(delta.x()) > std::abs(delta.y()) ? area->horizontalScrollBar() : area->verticalScrollBar();
    QCoreApplication::sendEvent(bar, wheel);
    wheel->accept();
    return true;
}

} // namespace

void AppScrollBehavior::install() { QCoreApplication::instance()->installEventFilter(this); }

bool AppScrollBehavior::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Polish)
        keepWheelFromFocusing(watched);
    if (event->type() != QEvent::Wheel)
        return false;
    auto* wheel = static_cast<QWheelEvent*>(event);
    // Ctrl+wheel keeps the field's own zoom.
    if (wheel->modifiers() & Qt::ControlModifier)
        return false;
    if (QAbstractScrollArea* field = multilineFieldOf(watched))
        return wheelScrolls(field, wheel);
    // Rolling over a form must not change the value under the pointer: an unfocused value field passes
    // the wheel to the page or dialog behind it.
    if (QWidget* valueField = wheelUnfocusedValueField(watched)) {
        QAbstractScrollArea* behind = wheelScrollAreaBehind(valueField);
        if (behind)
            return wheelScrolls(behind, wheel);
        wheel->accept();
        return true;
    }
    return false;
}

} // namespace oravela

#include "moc_app_scroll_behavior.cpp"
