#include "core/widgets/page/page_state_icon.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace oravela {

namespace {

// Drawn on a 24 × 24 grid like the kit's other icons.
void inbox(QPainter& p)
{
    QPainterPath tray;
    tray.moveTo(4, 13);
    tray.lineTo(6.5, 5);
    tray.lineTo(17.5, 5);
    tray.lineTo(20, 13);
    tray.lineTo(20, 18);
    tray.quadTo(20, 19.5, 18.5, 19.5);
    tray.lineTo(5.5, 19.5);
    tray.quadTo(4, 19.5, 4, 18);
    tray.closeSubpath();
    p.drawPath(tray);
    QPainterPath opening;
    opening.moveTo(4, 13);
    opening.lineTo(8.5, 13);
    opening.quadTo(9.5, 15.5, 12, 15.5);
    opening.quadTo(14.5, 15.5, 15.5, 13);
    opening.lineTo(20, 13);
    p.drawPath(opening);
}

QPainterPath cloudPath()
{
    QPainterPath cloud;
    cloud.moveTo(7, 18.5);
    cloud.cubicTo(4.2, 18.5, 2.5, 16.5, 2.5, 14.2);
    cloud.cubicTo(2.5, 12, 4.2, 10.2, 6.4, 10);
    cloud.cubicTo(7.2, 7.1, 9.4, 5.5, 12, 5.5);
    cloud.cubicTo(15.2, 5.5, 17.6, 7.8, 18, 10.8);
    cloud.cubicTo(20.1, 11, 21.5, 12.7, 21.5, 14.7);
    cloud.cubicTo(21.5, 16.8, 19.8, 18.5, 17.7, 18.5);
    cloud.closeSubpath();
    return cloud;
}

void cloudOff(QPainter& p)
{
    p.drawPath(cloudPath());
    p.drawLine(QPointF(3.5, 3.5), QPointF(20.5, 20.5));
}

void refresh(QPainter& p)
{
    const QRectF circle(5, 5, 14, 14);
    p.drawArc(circle, 40 * 16, 290 * 16);
    QPainterPath head;
    head.moveTo(19.2, 4.6);
    head.lineTo(17.6, 9.6);
    head.lineTo(12.9, 7.8);
    p.drawPath(head);
}

void search(QPainter& p)
{
    p.drawEllipse(QPointF(10, 10), 6, 6);
    p.drawLine(QPointF(14.5, 14.5), QPointF(20, 20));
}

void draw(QPainter& p, PageStateIconKind kind)
{
    switch (kind) {
    case PageStateIconKind::inbox:
        return inbox(p);
    case PageStateIconKind::cloudOff:
        return cloudOff(p);
    case PageStateIconKind::refresh:
        return refresh(p);
    case PageStateIconKind::search:
        return search(p);
    }
}

} // namespace

QPixmap pageStateIconPixmap(PageStateIconKind kind, const QColor& color, int size)
{
    constexpr qreal ratio = 2.0; // crisp on high-density screens, scaled down elsewhere
    QPixmap pixmap(QSize(size, size) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 24.0, size / 24.0);
    // Large placeholder icons look best with a fine line; small ones need a bolder one to stay visible.
    const double stroke = std::clamp(1.3 * 24.0 / size, 1.5, 2.2);
    painter.setPen(QPen(color, stroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    draw(painter, kind);
    return pixmap;
}

QIcon pageStateIcon(PageStateIconKind kind, const QColor& color, int size)
{
    return QIcon(pageStateIconPixmap(kind, color, size));
}

} // namespace oravela
