#pragma once

#include <QPointF>
#include <QString>
#include <QWidget>

#include <optional>

namespace oravela {

// A round control of the chat dock (the chat button, a chat head): a click runs it, a press moved a few
// pixels drags it instead. Draws its face, then an unread badge at its top right.
class TeamChatDisc : public QWidget
{
    Q_OBJECT

public:
    explicit TeamChatDisc(QWidget* parent = nullptr);

    void setBadge(const QString& text);
    const QString& badge() const { return m_badge; }
    void setDraggable(bool draggable) { m_draggable = draggable; }

    static constexpr int side = 39;
    // Where the circle sits in the disc: room for a soft shadow round it and for the badge over its top right.
    static constexpr int circleLeft = 4;
    static constexpr int circleTop = 7;

Q_SIGNALS:
    void clicked();
    // In global coordinates.
    void dragStarted(QPointF globalPosition);
    void dragged(QPointF delta);
    void dragEnded();

protected:
    virtual void paintFace(QPainter& painter, const QRectF& circle) = 0;
    // A shadow of the circle `drop` px lower, its edge blurred over `blur` px.
    static void paintShadow(QPainter& painter, const QRectF& circle, const QColor& color, double drop, double blur);
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString m_badge;
    std::optional<QPointF> m_pressedAt;
    QPointF m_last;
    bool m_dragging = false;
    bool m_draggable = true;
};

} // namespace oravela
