#include "core/widgets/foundation/app_icons.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace oravela {

namespace {

// Every glyph is drawn on a 24 × 24 grid; the painter scales it to the asked size.
using Draw = void (*)(QPainter&);

void polyline(QPainter& p, std::initializer_list<QPointF> points)
{
    QPainterPath path;
    auto it = points.begin();
    path.moveTo(*it);
    for (++it; it != points.end(); ++it)
        path.lineTo(*it);
    p.drawPath(path);
}

void search(QPainter& p)
{
    p.drawEllipse(QPointF(10, 10), 6, 6);
    p.drawLine(QPointF(14.5, 14.5), QPointF(20, 20));
}

void close(QPainter& p)
{
    p.drawLine(QPointF(6, 6), QPointF(18, 18));
    p.drawLine(QPointF(18, 6), QPointF(6, 18));
}

void dropDown(QPainter& p)
{
    polyline(p, {{7, 10}, {12, 15}, {17, 10}});
}

void chevronLeft(QPainter& p)
{
    polyline(p, {{14.5, 6}, {8.5, 12}, {14.5, 18}});
}

void chevronRight(QPainter& p)
{
    polyline(p, {{9.5, 6}, {15.5, 12}, {9.5, 18}});
}

void expandLess(QPainter& p)
{
    polyline(p, {{6, 15}, {12, 9}, {18, 15}});
}

void expandMore(QPainter& p)
{
    polyline(p, {{6, 9}, {12, 15}, {18, 9}});
}

void settings(QPainter& p)
{
    QPainterPath gear;
    constexpr int teeth = 8;
    for (int i = 0; i < teeth * 2; ++i) {
        const double angle = M_PI * 2 * i / (teeth * 2);
        const double radius = i % 2 == 0 ? 9.0 : 7.0;
        const double spread = M_PI / (teeth * 2) * 0.55;
        const QPointF a(12 + radius * std::cos(angle - spread), 12 + radius * std::sin(angle - spread));
        const QPointF b(12 + radius * std::cos(angle + spread), 12 + radius * std::sin(angle + spread));
        if (i == 0)
            gear.moveTo(a);
        else
            gear.lineTo(a);
        gear.lineTo(b);
    }
    gear.closeSubpath();
    p.drawPath(gear);
    p.drawEllipse(QPointF(12, 12), 3, 3);
}

void calendar(QPainter& p)
{
    p.drawRoundedRect(QRectF(4, 5.5, 16, 14.5), 2, 2);
    p.drawLine(QPointF(4, 10), QPointF(20, 10));
    p.drawLine(QPointF(8.5, 3.5), QPointF(8.5, 7));
    p.drawLine(QPointF(15.5, 3.5), QPointF(15.5, 7));
    p.drawRect(QRectF(13, 13, 3, 3));
}

void clock(QPainter& p)
{
    p.drawEllipse(QPointF(12, 12), 8.5, 8.5);
    polyline(p, {{12, 7}, {12, 12}, {15.5, 14}});
}

void check(QPainter& p)
{
    polyline(p, {{5, 12.5}, {10, 17.5}, {19, 7.5}});
}

void doneAll(QPainter& p)
{
    polyline(p, {{2, 12.5}, {7, 17.5}, {16, 7.5}});
    polyline(p, {{11.5, 16}, {13, 17.5}, {22, 7.5}});
}

void arrowUp(QPainter& p)
{
    p.drawLine(QPointF(12, 19), QPointF(12, 5));
    polyline(p, {{6, 11}, {12, 5}, {18, 11}});
}

void arrowDown(QPainter& p)
{
    p.drawLine(QPointF(12, 5), QPointF(12, 19));
    polyline(p, {{6, 13}, {12, 19}, {18, 13}});
}

void arrowForward(QPainter& p)
{
    p.drawLine(QPointF(5, 12), QPointF(19, 12));
    polyline(p, {{13, 6}, {19, 12}, {13, 18}});
}

void palette(QPainter& p)
{
    QPainterPath outline;
    outline.moveTo(12, 3);
    outline.cubicTo(6.5, 3, 3, 7, 3, 12);
    outline.cubicTo(3, 17, 7, 21, 12, 21);
    outline.cubicTo(13.5, 21, 14, 20, 13.4, 18.8);
    outline.cubicTo(12.7, 17.4, 13.5, 16, 15, 16);
    outline.lineTo(17, 16);
    outline.cubicTo(19.5, 16, 21, 14, 21, 11.5);
    outline.cubicTo(21, 6.5, 17, 3, 12, 3);
    p.drawPath(outline);
    for (const QPointF dot : {QPointF(7.5, 11.5), QPointF(10, 7.5), QPointF(14.5, 7.5), QPointF(17, 11)})
        p.drawEllipse(dot, 0.9, 0.9);
}

void tune(QPainter& p)
{
    p.drawLine(QPointF(4, 7), QPointF(20, 7));
    p.drawLine(QPointF(4, 17), QPointF(20, 17));
    p.save();
    p.setBrush(p.pen().color());
    p.drawEllipse(QPointF(9, 7), 2.2, 2.2);
    p.drawEllipse(QPointF(15, 17), 2.2, 2.2);
    p.restore();
}

void filterOff(QPainter& p)
{
    polyline(p, {{4, 5}, {20, 5}, {14, 12}, {14, 19}, {10, 17}, {10, 12}, {4, 5}});
    p.drawLine(QPointF(3, 3), QPointF(21, 21));
}

void add(QPainter& p)
{
    p.drawLine(QPointF(12, 5), QPointF(12, 19));
    p.drawLine(QPointF(5, 12), QPointF(19, 12));
}

void personAdd(QPainter& p)
{
    p.drawEllipse(QPointF(9, 8), 3.5, 3.5);
    QPainterPath body;
    body.moveTo(2.5, 20);
    body.cubicTo(2.5, 15.5, 5.5, 14, 9, 14);
    body.cubicTo(12.5, 14, 15.5, 15.5, 15.5, 20);
    p.drawPath(body);
    p.drawLine(QPointF(19, 7), QPointF(19, 13));
    p.drawLine(QPointF(16, 10), QPointF(22, 10));
}

void colorReset(QPainter& p)
{
    QPainterPath drop;
    drop.moveTo(12, 3.5);
    drop.cubicTo(9, 8, 6, 11, 6, 14.5);
    drop.cubicTo(6, 18, 8.7, 20.5, 12, 20.5);
    drop.cubicTo(15.3, 20.5, 18, 18, 18, 14.5);
    drop.cubicTo(18, 11, 15, 8, 12, 3.5);
    p.drawPath(drop);
    p.drawLine(QPointF(3.5, 3.5), QPointF(20.5, 20.5));
}

void errorOutline(QPainter& p)
{
    p.drawEllipse(QPointF(12, 12), 8.5, 8.5);
    p.drawLine(QPointF(12, 7.5), QPointF(12, 13));
    p.drawPoint(QPointF(12, 16.5));
}

Draw drawFor(AppIconKind kind)
{
    switch (kind) {
    case AppIconKind::search: return search;
    case AppIconKind::close: return close;
    case AppIconKind::dropDown: return dropDown;
    case AppIconKind::chevronLeft: return chevronLeft;
    case AppIconKind::chevronRight: return chevronRight;
    case AppIconKind::expandLess: return expandLess;
    case AppIconKind::expandMore: return expandMore;
    case AppIconKind::settings: return settings;
    case AppIconKind::calendar: return calendar;
    case AppIconKind::clock: return clock;
    case AppIconKind::check: return check;
    case AppIconKind::doneAll: return doneAll;
    case AppIconKind::arrowUp: return arrowUp;
    case AppIconKind::arrowDown: return arrowDown;
    case AppIconKind::arrowForward: return arrowForward;
    case AppIconKind::palette: return palette;
    case AppIconKind::tune: return tune;
    case AppIconKind::filterOff: return filterOff;
    case AppIconKind::add: return add;
    case AppIconKind::personAdd: return personAdd;
    case AppIconKind::colorReset: return colorReset;
    case AppIconKind::errorOutline: return errorOutline;
    }
    return close;
}

} // namespace

QPixmap appIconPixmap(AppIconKind kind, const QColor& color, int size)
{
    constexpr qreal ratio = 2.0; // crisp on high-density screens, scaled down elsewhere
    QPixmap pixmap(QSize(size, size) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 24.0, size / 24.0);
    // Thin strokes at small sizes would fade out: keep at least about 1.3 device-independent pixels.
    const double stroke = std::max(2.0, 1.3 * 24.0 / size);
    painter.setPen(QPen(color, stroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    drawFor(kind)(painter);
    return pixmap;
}

QIcon appIcon(AppIconKind kind, const QColor& color, int size)
{
    QIcon icon(appIconPixmap(kind, color, size));
    return icon;
}

} // namespace oravela
