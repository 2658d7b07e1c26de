#pragma once

#include <QColor>
#include <QWidget>

namespace oravela {

// A widget clicked as a whole: a left press followed by a release inside it gives clicked(), and so do Enter
// and Space while it has the keyboard focus (a subclass that takes the focus is reached from the keyboard).
// Subclasses say whether they take presses at the moment and paint from isPressed()/isHovered()/hasFocus();
// hovering is tracked only while presses are taken.
class PressableWidget : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;

    // For a plain pressable line or strip: Tab reaches it, and it draws the kit's focus ring in `color`
    // while it holds the keyboard focus.
    void setFocusRing(const QColor& color, qreal radius = 6);

    bool isPressed() const { return m_pressed; }
    bool isHovered() const { return m_hovered; }

Q_SIGNALS:
    void clicked();

protected:
    virtual bool takesPresses() const { return true; }
    // Called when the hover state changes (after isHovered() has changed).
    virtual void hoverChanged() { update(); }
    void setHovered(bool hovered);

    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_pressed = false;
    bool m_hovered = false;
    QColor m_ringColor;
    qreal m_ringRadius = 6;
};

} // namespace oravela
