/*
 * Draws line icons with QPainter and returns them as QIcon. AuthIcons::icon() prepares a
 * transparent pixmap, the scale and a round pen in the requested colour, then picks one drawing
 * function by kind. Those functions only add strokes in grid coordinates and rely on that painter
 * state, so they cannot be used on an unprepared painter. drawGoogle() is the exception that sets
 * its own pens.
 */
#include "features/auth/widgets/auth_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace oravela {

namespace {

// Every icon is drawn on a 24-unit grid and scaled to the requested size.
void drawEmail(QPainter& p)
{
    p.drawRoundedRect(QRectF(3, 5.5, 18, 13), 2, 2);
    QPainterPath flap;
    flap.moveTo(3.5, 7);
    flap.lineTo(12, 13);
    flap.lineTo(20.5, 7);
    p.drawPath(flap);
}

// An envelope whose lower right corner gives way to a check: a message read.
void drawEmailRead(QPainter& p)
{
    // The outline stays open: it runs from the middle of the bottom edge round the left and top
    // and stops at (21, 12.5), leaving the corner free for the check.
    QPainterPath body;
    body.moveTo(12, 18.5);
    body.lineTo(5, 18.5);
    body.quadTo(3, 18.5, 3, 16.5);
    body.lineTo(3, 7.5);
    body.quadTo(3, 5.5, 5, 5.5);
    body.lineTo(19, 5.5);
    body.quadTo(21, 5.5, 21, 7.5);
    body.lineTo(21, 12.5);
    p.drawPath(body);
    QPainterPath flap;
    flap.moveTo(3.5, 7);
    flap.lineTo(12, 13);
    flap.lineTo(20.5, 7);
    p.drawPath(flap);
    QPainterPath check;
    check.moveTo(14.5, 17.5);
    check.lineTo(16.8, 19.8);
    check.lineTo(21, 15.5);
    p.drawPath(check);
}

void drawLock(QPainter& p)
{
    p.drawRoundedRect(QRectF(5, 10.5, 14, 10), 2, 2);
    QPainterPath shackle;
    shackle.moveTo(8, 10.5);
    shackle.lineTo(8, 7.5);
    // Qt counts angles counter-clockwise from three o'clock, so 180 with a sweep of -180 goes from
    // the left end (8, 7.5) over the top to (16, 7.5).
    shackle.arcTo(QRectF(8, 3.5, 8, 8), 180, -180);
    shackle.lineTo(16, 10.5);
    p.drawPath(shackle);
}

void drawEye(QPainter& p, bool crossed)
{
    QPainterPath eye;
    // A quadratic curve reaches only halfway to its control point: the lids peak at y 7.25 and
    // 16.75, not at 2.5 and 21.5.
    eye.moveTo(2.5, 12);
    eye.quadTo(12, 2.5, 21.5, 12);
    eye.quadTo(12, 21.5, 2.5, 12);
    p.drawPath(eye);
    p.drawEllipse(QPointF(12, 12), 3, 3);
    if (crossed)
        p.drawLine(QPointF(4, 4), QPointF(20, 20));
}

void drawErrorOutline(QPainter& p)
{
    p.drawEllipse(QPointF(12, 12), 9, 9);
    p.drawLine(QPointF(12, 7.5), QPointF(12, 13));
    // The point shows as a round dot because the pen has round caps; its diameter is the pen's
    // width.
    p.drawPoint(QPointF(12, 16.5));
}

void drawAddBusiness(QPainter& p)
{
    p.drawRect(QRectF(3, 9, 12, 11));
    QPainterPath roof;
    roof.moveTo(2, 9);
    roof.lineTo(9, 4);
    roof.lineTo(16, 9);
    p.drawPath(roof);
    p.drawLine(QPointF(19, 12), QPointF(19, 20));
    p.drawLine(QPointF(15, 16), QPointF(23, 16));
}

void drawHospital(QPainter& p)
{
    p.drawRoundedRect(QRectF(4, 4, 16, 16), 2, 2);
    p.drawLine(QPointF(12, 8), QPointF(12, 16));
    p.drawLine(QPointF(8, 12), QPointF(16, 12));
}

void drawLogout(QPainter& p)
{
    QPainterPath door;
    door.moveTo(10, 4);
    door.lineTo(4, 4);
    door.lineTo(4, 20);
    door.lineTo(10, 20);
    p.drawPath(door);
    p.drawLine(QPointF(9, 12), QPointF(20, 12));
    p.drawLine(QPointF(16, 8), QPointF(20, 12));
    p.drawLine(QPointF(16, 16), QPointF(20, 12));
}

void drawSupportAgent(QPainter& p)
{
    p.drawEllipse(QPointF(12, 10), 5, 5);
    QPainterPath headset;
    headset.moveTo(5, 12);
    // The arc begins at (5, 10), so the path first gets a short straight piece up from (5, 12).
    headset.arcTo(QRectF(5, 3, 14, 14), 180, -180);
    p.drawPath(headset);
    p.drawLine(QPointF(6, 20), QPointF(18, 20));
}

void drawPerson(QPainter& p)
{
    p.drawEllipse(QPointF(12, 8), 4, 4);
    QPainterPath body;
    body.moveTo(4, 20);
    body.quadTo(12, 10, 20, 20);
    p.drawPath(body);
}

void drawGoogle(QPainter& p)
{
    // The G mark in the four brand colours.
    const QRectF ring(4, 4, 16, 16);
    // Angles are in degrees, counter-clockwise from three o'clock. The spans add up to 315, which
    // leaves the stretch from 0 to 45 open as the gap of the letter.
    const struct
    {
        int start;
        int span;
        QColor color;
    } arcs[] = { { 45, 90, QColor(0xEA4335) }, { 135, 90, QColor(0xFBBC05) }, { 225, 90, QColor(0x34A853) },
        { 315, 45, QColor(0x4285F4) } };
    for (const auto& arc : arcs) {
        // Replaces the caller's pen, so the requested colour has no effect on this icon. Flat caps
        // keep each arc from running over its neighbour.
        p.setPen(QPen(arc.color, 3.2, Qt::SolidLine, Qt::FlatCap));
        // drawArc() takes sixteenths of a degree: 45 becomes 720.
        p.drawArc(ring, arc.start * 16, arc.span * 16);
    }
    p.setPen(QPen(QColor(0x4285F4), 3.2, Qt::SolidLine, Qt::FlatCap));
    // The bar ends at x 20, the right edge of the ring.
    p.drawLine(QPointF(12.5, 12), QPointF(20, 12));
}

// A card with a photo and two lines: an identity document.
void drawBadge(QPainter& p)
{
    p.drawRoundedRect(QRectF(3, 6, 18, 13), 2, 2);
    p.drawRect(QRectF(6, 10, 4, 5));
    p.drawLine(QPointF(13, 11), QPointF(18, 11));
    p.drawLine(QPointF(13, 14.5), QPointF(17, 14.5));
    p.drawLine(QPointF(10, 6), QPointF(10, 4));
    p.drawLine(QPointF(14, 6), QPointF(14, 4));
}

void drawPhone(QPainter& p)
{
    QPainterPath handset;
    handset.moveTo(6.5, 3.5);
    handset.lineTo(9.5, 3.5);
    handset.lineTo(10.5, 8);
    handset.lineTo(8.5, 10);
    handset.cubicTo(9.7, 12.4, 11.6, 14.3, 14, 15.5);
    handset.lineTo(16, 13.5);
    handset.lineTo(20.5, 14.5);
    handset.lineTo(20.5, 17.5);
    handset.cubicTo(20.5, 19.2, 19.2, 20.5, 17.5, 20.5);
    handset.cubicTo(10, 20, 4, 14, 3.5, 6.5);
    // Ends where the path began, at (6.5, 3.5), so the outline is closed.
    handset.cubicTo(3.5, 4.8, 4.8, 3.5, 6.5, 3.5);
    p.drawPath(handset);
}

} // namespace

QIcon AuthIcons::icon(AuthIconKind kind, const QColor& color, int size)
{
    const qreal ratio = 2.0; // sharp on high-density screens
    // The pixmap holds twice the pixels in each direction: size 20 gives 40 by 40, still laid out
    // as 20 by 20 once the ratio is set.
    QPixmap pixmap(QSize(size, size) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Pen widths scale along with the shapes: at size 20 the 1.8 pen comes out 1.5 wide, at size
    // 48 it is 3.6.
    p.scale(size / 24.0, size / 24.0);
    p.setPen(QPen(color, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    // There is no default: a new kind without a case here would give a fully transparent icon.
    switch (kind) {
    case AuthIconKind::email:
        drawEmail(p);
        break;
    case AuthIconKind::emailRead:
        drawEmailRead(p);
        break;
    case AuthIconKind::lock:
        drawLock(p);
        break;
    case AuthIconKind::eye:
        drawEye(p, false);
        break;
    case AuthIconKind::eyeOff:
        drawEye(p, true);
        break;
    case AuthIconKind::errorOutline:
        drawErrorOutline(p);
        break;
    case AuthIconKind::addBusiness:
        drawAddBusiness(p);
        break;
    case AuthIconKind::hospital:
        drawHospital(p);
        break;
    case AuthIconKind::logout:
        drawLogout(p);
        break;
    case AuthIconKind::supportAgent:
        drawSupportAgent(p);
        break;
    case AuthIconKind::google:
        drawGoogle(p);
        break;
    case AuthIconKind::person:
        drawPerson(p);
        break;
    case AuthIconKind::badge:
        drawBadge(p);
        break;
    case AuthIconKind::phone:
        drawPhone(p);
        break;
    }
    // Painting has to end before the pixmap is handed to the icon.
    p.end();
    return QIcon(pixmap);
}

} // namespace oravela
