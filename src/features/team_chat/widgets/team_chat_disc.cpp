/*
 * Gives round dock controls their common painting and pointer handling, leaving the face to the
 * subclass. A left press arms the disc; from there it becomes either a click on release or, once
 * moved far enough, a drag reported as a start, steps and an end. The disc never moves itself:
 * whoever listens to the drag signals does that. Space and Enter give the same click signal as the
 * mouse.
 */
#include "features/team_chat/widgets/team_chat_disc.h"

#include "core/theme/app_colors.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRadialGradient>

namespace oravela {

namespace {

// Measured as horizontal plus vertical distance: 2 px right and 2 px down make 4 and start a drag,
// 3 px right does not.
constexpr double teamChatDiscDragStart = 4.0;

} // namespace

TeamChatDisc::TeamChatDisc(QWidget* parent)
    : QWidget(parent)
{
    // 4 + 39 + 7 = 50 px wide and 7 + 39 + 7 = 53 px high.
    setFixedSize(circleLeft + side + 7, circleTop + side + 7);
    setAttribute(Qt::WA_Hover);
    // Focus comes by Tab and not by a click, so clicking does not bring up the dotted focus ring.
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
}

void TeamChatDisc::setBadge(const QString& text)
{
    if (text == m_badge)
        return;
    m_badge = text;
    update();
}

void TeamChatDisc::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF circle(circleLeft, circleTop, side, side);
    // The face comes first so that the ink, focus ring and badge lie over it. Each of those sets
    // its own pen and brush, as the face may leave the painter with others.
    paintFace(painter, circle);
    // The ink of a round button: a shade while hovered, a deeper one while pressed.
    const bool pressed = m_pressedAt && !m_dragging;
    if (pressed || underMouse()) {
        QColor ink = appColors().ink;
        ink.setAlphaF(pressed ? 0.14 : 0.06);
        painter.setPen(Qt::NoPen);
        painter.setBrush(ink);
        painter.drawEllipse(circle);
    }
    if (hasFocus()) {
        painter.setPen(QPen(appColors().ink, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(circle.adjusted(-1, -1, 1, 1));
    }
    if (m_badge.isEmpty())
        return;
    QFont font = painter.font();
    font.setPixelSize(10);
    font.setBold(true);
    painter.setFont(font);
    // At least 16 px, so a short text sits in a full circle. A text 6 px wide gives 14, raised to
    // 16 and placed at 50 - 18 = 32; one 14 px wide gives 22 and ends flush with the right edge,
    // at 50 - 22 = 28.
    const double width = std::max(16.0, QFontMetricsF(font).horizontalAdvance(m_badge) + 8);
    const QRectF pill(width > 16 ? double(this->width()) - width : this->width() - 18.0, 0, width, 16);
    painter.setPen(Qt::NoPen);
    painter.setBrush(appColors().danger);
    painter.drawRoundedRect(pill, 8, 8);
    painter.setPen(Qt::white);
    painter.drawText(pill, Qt::AlignCenter, m_badge);
}

void TeamChatDisc::paintShadow(QPainter& painter, const QRectF& circle, const QColor& color, double drop, double blur)
{
    const double radius = circle.width() / 2;
    const double outer = radius + blur / 2;
    // With a 39 px circle and a blur of 8, the radius is 19.5 and the shade ends at 23.5. It is
    // full up to 15.5 (0.66 of the way), half at the circle's own edge (0.83) and gone at the end.
    // The blur must not exceed the circle's width, or the inner stop would fall below 0.
    QRadialGradient shade(circle.center() + QPointF(0, drop), outer);
    QColor faded = color;
    faded.setAlphaF(0);
    QColor half = color;
    half.setAlphaF(color.alphaF() / 2);
    shade.setColorAt(0, color);
    shade.setColorAt((radius - blur / 2) / outer, color);
    shade.setColorAt(radius / outer, half);
    shade.setColorAt(1, faded);
    painter.setPen(Qt::NoPen);
    painter.setBrush(shade);
    painter.drawEllipse(circle.center() + QPointF(0, drop), outer, outer);
}

void TeamChatDisc::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    update();
}

void TeamChatDisc::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    update();
}

void TeamChatDisc::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    // Global positions are used because a listener may move the disc during the drag, which would
    // shift local ones under a still pointer.
    m_pressedAt = event->globalPosition();
    m_last = event->globalPosition();
    m_dragging = false;
    update();
    event->accept();
}

void TeamChatDisc::mouseMoveEvent(QMouseEvent* event)
{
    // A disc that may not be dragged ignores movement, so its press can still end as a click.
    if (!m_pressedAt || !m_draggable)
        return QWidget::mouseMoveEvent(event);
    const QPointF now = event->globalPosition();
    if (!m_dragging) {
        if ((now - *m_pressedAt).manhattanLength() < teamChatDiscDragStart)
            return;
        m_dragging = true;
        Q_EMIT dragStarted(now);
    }
    // The last position is still that of the press when a drag starts, so the first step includes
    // the threshold distance: a first move of 5 px right reports the start, then a step of 5.
    const QPointF delta = now - m_last;
    m_last = now;
    if (!delta.isNull())
        Q_EMIT dragged(delta);
    event->accept();
}

void TeamChatDisc::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_pressedAt || event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    // The press is cleared before any signal goes out, so a listener finds the disc at rest. The
    // local copy remembers which ending to report.
    m_pressedAt.reset();
    const bool dragged = m_dragging;
    m_dragging = false;
    update();
    event->accept();
    if (dragged)
        Q_EMIT dragEnded();
    else if (rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
}

void TeamChatDisc::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Q_EMIT clicked();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace oravela
#include "moc_team_chat_disc.cpp"
