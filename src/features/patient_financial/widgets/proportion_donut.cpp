/*
 * Paints each value as an arc of one thick ring, clockwise from the top, in the order given.
 * Colours repeat when there are more values than colours.
 */
#include "features/patient_financial/widgets/proportion_donut.h"

#include <QPainter>
#include <QPainterPath>

namespace oravela {

namespace {

// QPainter measures arc angles in sixteenths of a degree, so the gap is two degrees.
constexpr int fullCircle = 360 * 16;
constexpr int sliceGap = 2 * 16;

} // namespace

ProportionDonut::ProportionDonut(QList<qint64> values, QList<QColor> colors, QWidget* parent)
    : QWidget(parent)
    , m_values(std::move(values))
    , m_colors(std::move(colors))
{
    setFixedSize(120, 120);
}

void ProportionDonut::paintEvent(QPaintEvent*)
{
    qint64 total = 0;
    for (qint64 value : m_values)
        total += value;
    // Also keeps the division and the modulo below from running with zero.
    if (total <= 0 || m_colors.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF ring = QRectF(rect()).adjusted(8, 8, -8, -8);
    QPen pen;
    pen.setWidthF(ring.width() / 4);
    pen.setCapStyle(Qt::FlatCap);
    // A pen is centred on its path, so the path moves in by half the pen width: the ring is 104
    // wide, the pen 26, and the path 78.
    const QRectF path = ring.adjusted(pen.widthF() / 2, pen.widthF() / 2, -pen.widthF() / 2, -pen.widthF() / 2);
    int start = 90 * 16;
    for (int index = 0; index < m_values.size(); ++index) {
        // Multiplied in 64 bits before dividing. Values 3 and 1 give spans of 4320 and 1440, drawn
        // as 4288 and 1408 once the gap is taken off.
        const int span = int(qint64(fullCircle) * m_values.at(index) / total);
        pen.setColor(m_colors.at(index % m_colors.size()));
        painter.setPen(pen);
        const int gap = m_values.size() > 1 ? sliceGap : 0;
        // A negative span draws clockwise; half the gap falls at each end of the slice.
        painter.drawArc(path, start - gap / 2, -(span - gap));
        start -= span;
    }
}

} // namespace oravela

#include "moc_proportion_donut.cpp"
