/*
 * Replays a list of strokes through a painter in list order, so later marks lie over earlier ones.
 * For each stroke it sets the pen from the stroke's colour and width, then the tool selects the
 * drawing routine; a stroke without the points or text its tool needs is skipped. The painter's
 * state is saved first and restored at the end, so pen, font and hint changes do not leak to the
 * caller.
 */
#include "features/tasks/widgets/anno_painter.h"

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>

#include <algorithm>

namespace oravela {

namespace {

constexpr int textPixelSize = 22;
constexpr double minTextWidth = 24;

QPen strokePen(const Stroke& stroke)
{
    // fromRgba keeps the alpha of the stored colour; building a QColor straight from the number
    // would make it opaque.
    QPen pen(QColor::fromRgba(stroke.color), stroke.width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

void paintPen(QPainter& painter, const Stroke& stroke)
{
    if (stroke.points.isEmpty())
        return;
    QPainterPath path(stroke.points.first());
    for (qsizetype index = 1; index < stroke.points.size(); ++index)
        path.lineTo(stroke.points.at(index));
    painter.drawPath(path);
}

void paintArrow(QPainter& painter, const Stroke& stroke)
{
    // Relies on paint() having checked for two points, since first() and last() need a non-empty
    // list.
    const QPointF start = stroke.points.first();
    const QPointF tip = stroke.points.last();
    painter.drawLine(start, tip);
    for (const QLineF& head : arrowHeadLines(start, tip, stroke.width))
        painter.drawLine(head);
}

} // namespace

AnnoPainter::AnnoPainter(QList<Stroke> strokes)
    : m_strokes(std::move(strokes))
{
}

void AnnoPainter::paint(QPainter& painter, QSizeF canvas) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    for (const Stroke& stroke : m_strokes) {
        painter.setPen(strokePen(stroke));
        switch (stroke.tool) {
        case AnnoTool::pen:
            paintPen(painter, stroke);
            break;
        case AnnoTool::rect:
            // A drag may run up or to the left: from (50,40) to (10,10) the raw size is -40 by
            // -30, which normalized() turns into a 40 by 30 rectangle at (10,10).
            if (stroke.points.size() >= 2)
                painter.drawRect(QRectF(stroke.points.first(), stroke.points.last()).normalized());
            break;
        case AnnoTool::arrow:
            if (stroke.points.size() >= 2)
                paintArrow(painter, stroke);
            break;
        case AnnoTool::text:
            paintText(painter, stroke, canvas);
            break;
        }
    }
    painter.restore();
}

void AnnoPainter::paintText(QPainter& painter, const Stroke& stroke, QSizeF canvas)
{
    if (!stroke.text || stroke.text->isEmpty() || stroke.points.isEmpty())
        return;
    const QPointF at = stroke.points.first();
    // std::clamp needs its upper bound to be no less than its lower one, so a canvas narrower than
    // 24 still gives a limit of 24. On a canvas 300 wide, text at x 290 has 10 left and gets 24,
    // while text at x -50 would have 350 and gets 300.
    const double limit = std::max(minTextWidth, canvas.width());
    const double lineWidth = std::clamp(canvas.width() - at.x(), minTextWidth, limit);
    QFont font = painter.font();
    font.setPixelSize(textPixelSize);
    font.setWeight(QFont::DemiBold);
    painter.setFont(font);
    // The box starts at the text's point and is 88 pixels (4 x 22) taller than the canvas, so for
    // a point inside it the canvas edge cuts long text before the box does.
    const QRectF box(at, QSizeF(lineWidth, canvas.height() + textPixelSize * 4));
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
    // A blurred shadow costs an offscreen pass per paint; two offset copies read the same at this size.
    QColor shadow(0, 0, 0);
    shadow.setAlphaF(0.27);
    painter.setPen(shadow);
    painter.drawText(box.translated(1, 1), flags, *stroke.text);
    painter.drawText(box.translated(1.5, 1.5), flags, *stroke.text);
    painter.setPen(QColor::fromRgba(stroke.color));
    painter.drawText(box, flags, *stroke.text);
}

} // namespace oravela
