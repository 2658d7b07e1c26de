/*
 * Turns left presses and plain Enter or Space into clicked(), and keeps the pressed and hovered
 * flags that subclasses paint from. takesPresses() is asked when a press or hover begins, not when
 * it ends: if it turns false in between, leaving still clears the hover and the release still
 * completes the click.
 */
#include "core/widgets/foundation/pressable_widget.h"

#include "core/widgets/foundation/focus_ring.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace oravela {

void PressableWidget::setFocusRing(const QColor& color, qreal radius)
{
    m_ringColor = color;
    m_ringRadius = radius;
    setFocusPolicy(Qt::TabFocus);
    update();
}

void PressableWidget::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    // The ring colour is invalid until setFocusRing is called, so subclasses that draw their own
    // ring get no second one.
    if (!m_ringColor.isValid() || !hasFocus())
        return;
    QPainter painter(this);
    paintFocusRing(painter, *this, rect(), m_ringRadius, m_ringColor);
}

void PressableWidget::setHovered(bool hovered)
{
    if (m_hovered == hovered)
        return;
    m_hovered = hovered;
    hoverChanged();
}

void PressableWidget::enterEvent(QEnterEvent* event)
{
    if (takesPresses())
        setHovered(true);
    QWidget::enterEvent(event);
}

void PressableWidget::leaveEvent(QEvent* event)
{
    setHovered(false);
    QWidget::leaveEvent(event);
}

void PressableWidget::mousePressEvent(QMouseEvent* event)
{
    if (!takesPresses() || event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_pressed = true;
    update();
}

void PressableWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_pressed) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // Cleared before clicked() goes out, so slots see the widget released. A release outside the
    // widget cancels the click.
    m_pressed = false;
    update();
    if (rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
}

void PressableWidget::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // Enter on the number pad carries KeypadModifier and still counts as plain; Ctrl+Enter goes to
    // the base class.
    const bool plain = event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier;
    if (takesPresses() && plain && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
        // One click per press: a held key does not repeat it.
        if (!event->isAutoRepeat())
            Q_EMIT clicked();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Subclasses draw their focus ring from hasFocus().
void PressableWidget::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    update();
}

void PressableWidget::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update();
}

} // namespace oravela

#include "moc_pressable_widget.cpp"
