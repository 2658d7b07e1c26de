#include "features/home/nav_icon_painter.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>

namespace oravela {

namespace {

using P = QPointF;

void drawLines(QPainter& p, std::initializer_list<QLineF> lines)
{
    for (const QLineF& line : lines)
        p.drawLine(line);
}

void drawPerson(QPainter& p, qreal cx, qreal top, qreal scale)
{
    p.drawEllipse(P(cx, top + 3.5 * scale), 3.5 * scale, 3.5 * scale);
    QPainterPath body;
    body.moveTo(cx - 6.5 * scale, top + 15 * scale);
    body.cubicTo(
        cx - 6.5 * scale, top + 10 * scale, cx + 6.5 * scale, top + 10 * scale, cx + 6.5 * scale, top + 15 * scale);
    p.drawPath(body);
}

void drawLock(QPainter& p, bool open)
{
    p.drawRoundedRect(QRectF(5, 11, 14, 10), 2, 2);
    QPainterPath shackle;
    shackle.moveTo(8, 11);
    shackle.lineTo(8, 7.5);
    shackle.arcTo(QRectF(8, 3.5, 8, 8), 180, -180);
    if (!open)
        shackle.lineTo(16, 11);
    p.drawPath(shackle);
    p.drawLine(P(12, 15), P(12, 17));
}

void drawGear(QPainter& p)
{
    p.drawEllipse(P(12, 12), 3, 3);
    for (int i = 0; i < 8; ++i) {
        p.save();
        p.translate(12, 12);
        p.rotate(i * 45.0);
        p.drawLine(P(0, -6.2), P(0, -8.8));
        p.restore();
    }
    p.drawEllipse(P(12, 12), 6.2, 6.2);
}

void drawDocument(QPainter& p)
{
    QPainterPath page;
    page.moveTo(6, 3);
    page.lineTo(14, 3);
    page.lineTo(18, 7);
    page.lineTo(18, 21);
    page.lineTo(6, 21);
    page.closeSubpath();
    p.drawPath(page);
    drawLines(p, { { 9, 12, 15, 12 }, { 9, 16, 15, 16 } });
}

void draw(QPainter& p, NavIcon icon)
{
    switch (icon) {
    case NavIcon::none:
        break;
    case NavIcon::dashboard:
        p.drawRoundedRect(QRectF(3.5, 3.5, 7, 9), 1.5, 1.5);
        p.drawRoundedRect(QRectF(13.5, 3.5, 7, 5), 1.5, 1.5);
        p.drawRoundedRect(QRectF(13.5, 11.5, 7, 9), 1.5, 1.5);
        p.drawRoundedRect(QRectF(3.5, 15.5, 7, 5), 1.5, 1.5);
        break;
    case NavIcon::reports:
        drawLines(p, { { 4, 20, 20, 20 }, { 7, 16, 7, 11 }, { 12, 16, 12, 5 }, { 17, 16, 17, 8 } });
        break;
    case NavIcon::copilot: {
        QPainterPath star;
        star.moveTo(12, 3);
        star.quadTo(13, 11, 21, 12);
        star.quadTo(13, 13, 12, 21);
        star.quadTo(11, 13, 3, 12);
        star.quadTo(11, 11, 12, 3);
        p.drawPath(star);
        break;
    }
    case NavIcon::patients:
        drawPerson(p, 9, 4, 1.0);
        p.drawArc(QRectF(14, 4.5, 6, 6), -90 * 16, 180 * 16);
        p.drawLine(P(18, 14.5), P(21, 19));
        break;
    case NavIcon::agenda:
        p.drawRoundedRect(QRectF(3.5, 5, 17, 15.5), 2, 2);
        drawLines(p, { { 3.5, 10, 20.5, 10 }, { 8, 3, 8, 7 }, { 16, 3, 16, 7 } });
        p.drawPoint(P(8.5, 14.5));
        p.drawPoint(P(12, 14.5));
        p.drawPoint(P(15.5, 14.5));
        break;
    case NavIcon::tasks:
        p.drawRoundedRect(QRectF(4, 4, 16, 16), 3, 3);
        p.drawPolyline(QPolygonF({ P(8, 12), P(11, 15), P(16.5, 9) }));
        break;
    case NavIcon::crm: {
        QPainterPath funnel;
        funnel.moveTo(3.5, 5);
        funnel.lineTo(20.5, 5);
        funnel.lineTo(14, 12.5);
        funnel.lineTo(14, 19);
        funnel.lineTo(10, 21);
        funnel.lineTo(10, 12.5);
        funnel.closeSubpath();
        p.drawPath(funnel);
        break;
    }
    case NavIcon::network:
        p.drawEllipse(P(12, 5.5), 2.5, 2.5);
        p.drawEllipse(P(5.5, 18), 2.5, 2.5);
        p.drawEllipse(P(18.5, 18), 2.5, 2.5);
        drawLines(p, { { 10.8, 7.7, 6.8, 15.8 }, { 13.2, 7.7, 17.2, 15.8 }, { 8, 18, 16, 18 } });
        break;
    case NavIcon::whatsapp: {
        QPainterPath bubble;
        bubble.addEllipse(QRectF(3.5, 3.5, 17, 17));
        p.drawPath(bubble);
        p.drawLine(P(6, 18), P(4, 21));
        p.drawArc(QRectF(8.5, 8.5, 7, 7), 200 * 16, 140 * 16);
        break;
    }
    case NavIcon::automations:
        p.drawPolyline(
            QPolygonF({ P(13, 3), P(6, 13.5), P(11.5, 13.5), P(10.5, 21), P(18, 10), P(12.5, 10), P(13, 3) }));
        break;
    case NavIcon::financial:
        p.drawRoundedRect(QRectF(3, 6, 18, 13), 2.5, 2.5);
        p.drawLine(P(3, 10.5), P(21, 10.5));
        p.drawLine(P(15, 15), P(18, 15));
        break;
    case NavIcon::receipts: {
        QPainterPath slip;
        slip.moveTo(6, 3);
        slip.lineTo(18, 3);
        slip.lineTo(18, 21);
        slip.lineTo(15, 19);
        slip.lineTo(12, 21);
        slip.lineTo(9, 19);
        slip.lineTo(6, 21);
        slip.closeSubpath();
        p.drawPath(slip);
        drawLines(p, { { 9, 8, 15, 8 }, { 9, 12, 15, 12 } });
        break;
    }
    case NavIcon::chargebacks:
        p.drawEllipse(P(12, 12), 8.5, 8.5);
        p.drawLine(P(12, 7), P(12, 13));
        p.drawPoint(P(12, 16.5));
        break;
    case NavIcon::fiscal:
        drawDocument(p);
        p.drawLine(P(9, 8.5), P(12, 8.5));
        break;
    case NavIcon::referral:
        p.drawRoundedRect(QRectF(4, 9, 16, 11), 1.5, 1.5);
        drawLines(p, { { 3, 9, 21, 9 }, { 12, 9, 12, 20 } });
        p.drawArc(QRectF(7.5, 4, 5, 5), 0, 270 * 16);
        p.drawArc(QRectF(11.5, 4, 5, 5), -90 * 16, 270 * 16);
        break;
    case NavIcon::stock: {
        QPainterPath box;
        box.moveTo(12, 3);
        box.lineTo(20.5, 7.5);
        box.lineTo(20.5, 16.5);
        box.lineTo(12, 21);
        box.lineTo(3.5, 16.5);
        box.lineTo(3.5, 7.5);
        box.closeSubpath();
        p.drawPath(box);
        p.drawPolyline(QPolygonF({ P(3.5, 7.5), P(12, 12), P(20.5, 7.5) }));
        p.drawLine(P(12, 12), P(12, 21));
        break;
    }
    case NavIcon::timeClock:
        p.drawEllipse(P(12, 12), 8.5, 8.5);
        p.drawPolyline(QPolygonF({ P(12, 7), P(12, 12), P(15.5, 14) }));
        break;
    case NavIcon::profile:
        p.drawEllipse(P(12, 12), 8.5, 8.5);
        drawPerson(p, 12, 6.5, 0.8);
        break;
    case NavIcon::roadmap:
        p.drawPolyline(QPolygonF(
            { P(3.5, 6), P(9, 4), P(15, 6), P(20.5, 4), P(20.5, 18), P(15, 20), P(9, 18), P(3.5, 20), P(3.5, 6) }));
        drawLines(p, { { 9, 4, 9, 18 }, { 15, 6, 15, 20 } });
        break;
    case NavIcon::platformAdmin: {
        QPainterPath shield;
        shield.moveTo(12, 3);
        shield.lineTo(19.5, 6);
        shield.lineTo(19.5, 11.5);
        shield.cubicTo(19.5, 16, 16, 19.5, 12, 21);
        shield.cubicTo(8, 19.5, 4.5, 16, 4.5, 11.5);
        shield.lineTo(4.5, 6);
        shield.closeSubpath();
        p.drawPath(shield);
        p.drawPolyline(QPolygonF({ P(8.5, 12), P(11, 14.5), P(15.5, 9.5) }));
        break;
    }
    case NavIcon::settings:
        drawGear(p);
        break;
    case NavIcon::lock:
        drawLock(p, false);
        break;
    case NavIcon::lockOpen:
        drawLock(p, true);
        break;
    case NavIcon::logout:
        p.drawPolyline(QPolygonF({ P(10, 4), P(4.5, 4), P(4.5, 20), P(10, 20) }));
        drawLines(p, { { 9, 12, 20, 12 } });
        p.drawPolyline(QPolygonF({ P(16, 8), P(20, 12), P(16, 16) }));
        break;
    case NavIcon::tune:
        drawLines(p, { { 4, 7, 20, 7 }, { 4, 12, 20, 12 }, { 4, 17, 20, 17 } });
        p.setBrush(p.pen().color());
        p.drawEllipse(P(9, 7), 2, 2);
        p.drawEllipse(P(15, 12), 2, 2);
        p.drawEllipse(P(8, 17), 2, 2);
        break;
    case NavIcon::collapse:
        p.drawPolyline(QPolygonF({ P(12, 6), P(6, 12), P(12, 18) }));
        p.drawPolyline(QPolygonF({ P(18, 6), P(12, 12), P(18, 18) }));
        break;
    case NavIcon::pin:
        p.drawPolyline(QPolygonF({ P(9, 3.5), P(15, 3.5) }));
        p.drawPolyline(QPolygonF({ P(10, 3.5), P(10, 9), P(6.5, 13.5), P(17.5, 13.5), P(14, 9), P(14, 3.5) }));
        p.drawLine(P(12, 13.5), P(12, 21));
        break;
    case NavIcon::menu:
        drawLines(p, { { 4, 7, 20, 7 }, { 4, 12, 20, 12 }, { 4, 17, 20, 17 } });
        break;
    case NavIcon::eyeOff: {
        QPainterPath eye;
        eye.moveTo(2.5, 12);
        eye.quadTo(12, 2, 21.5, 12);
        eye.quadTo(12, 22, 2.5, 12);
        p.drawPath(eye);
        p.drawEllipse(P(12, 12), 3, 3);
        p.drawLine(P(4, 4), P(20, 20));
        break;
    }
    case NavIcon::clinic:
        p.drawRect(QRectF(4, 8, 16, 12.5));
        p.drawPolyline(QPolygonF({ P(2.5, 9), P(12, 3), P(21.5, 9) }));
        drawLines(p, { { 12, 11, 12, 17 }, { 9, 14, 15, 14 } });
        break;
    case NavIcon::team:
        drawPerson(p, 8.5, 5, 0.85);
        drawPerson(p, 16, 7, 0.75);
        break;
    case NavIcon::services:
        p.drawRoundedRect(QRectF(4, 7, 16, 13), 2, 2);
        p.drawRoundedRect(QRectF(9, 4, 6, 3), 1, 1);
        drawLines(p, { { 12, 10.5, 12, 16.5 }, { 9, 13.5, 15, 13.5 } });
        break;
    case NavIcon::documents:
        drawDocument(p);
        break;
    case NavIcon::legal:
        drawLines(p, { { 12, 4, 12, 20 }, { 5, 7, 19, 7 }, { 8, 20, 16, 20 } });
        p.drawArc(QRectF(3, 9, 6, 5), 180 * 16, 180 * 16);
        p.drawArc(QRectF(15, 9, 6, 5), 180 * 16, 180 * 16);
        break;
    case NavIcon::forms:
        p.drawRoundedRect(QRectF(4.5, 3.5, 15, 17), 2, 2);
        drawLines(p, { { 8, 8, 16, 8 }, { 8, 12, 16, 12 }, { 8, 16, 12, 16 } });
        break;
    case NavIcon::payments:
        p.drawEllipse(P(12, 12), 8.5, 8.5);
        drawLines(p, { { 12, 6, 12, 18 } });
        p.drawArc(QRectF(9, 8, 6, 4), 0, 180 * 16);
        p.drawArc(QRectF(9, 12, 6, 4), 180 * 16, 180 * 16);
        break;
    case NavIcon::signature: {
        QPainterPath line;
        line.moveTo(3, 17);
        line.cubicTo(6, 8, 9, 8, 9, 14);
        line.cubicTo(9, 19, 13, 12, 15, 14);
        line.cubicTo(16, 15, 17, 16, 21, 15);
        p.drawPath(line);
        p.drawLine(P(3, 20.5), P(21, 20.5));
        break;
    }
    case NavIcon::integrations:
        p.drawRoundedRect(QRectF(4, 4, 7, 7), 1.5, 1.5);
        p.drawRoundedRect(QRectF(13, 13, 7, 7), 1.5, 1.5);
        p.drawPolyline(QPolygonF({ P(11, 7.5), P(16.5, 7.5), P(16.5, 13) }));
        p.drawPolyline(QPolygonF({ P(13, 16.5), P(7.5, 16.5), P(7.5, 11) }));
        break;
    }
}

} // namespace

QPixmap navIconPixmap(NavIcon icon, const QColor& color, int size)
{
    const qreal ratio = qGuiApp ? qMax<qreal>(2.0, qGuiApp->devicePixelRatio()) : 2.0;
    QPixmap pixmap(QSize(size, size) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 24.0, size / 24.0);
    painter.setPen(QPen(color, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    draw(painter, icon);
    return pixmap;
}

QIcon navIcon(NavIcon icon, const QColor& color, int size) { return QIcon(navIconPixmap(icon, color, size)); }

} // namespace oravela
