/*
 * Paints one fixed mark per status in the given colour: a ring for pending, an open arc for
 * running, and themed icons for success and error.
 */
#include "features/agenda/batch/batch_status_icon.h"

#include "core/widgets/foundation/icon_registry.h"

#include <QPainter>

namespace oravela {

namespace {

constexpr int batchIconSide = 14;

} // namespace

BatchStatusIcon::BatchStatusIcon(BatchItemStatus status, const QColor& color, QWidget* parent)
    : QWidget(parent)
    , m_status(status)
    , m_color(color)
{
    setFixedSize(batchIconSide, batchIconSide);
}

void BatchStatusIcon::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The inset leaves an 11 by 11 box within the 14 pixel side, so the pen's width is not clipped
    // at the edge.
    const QRectF box = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    switch (m_status) {
    case BatchItemStatus::pending:
        painter.setPen(QPen(m_color, 1.5));
        painter.drawEllipse(box);
        break;
    case BatchItemStatus::running: {
        // A still arc: the walk waits on a dialog, so nothing here needs to move.
        painter.setPen(QPen(m_color, 2, Qt::SolidLine, Qt::RoundCap));
        // Qt counts arcs in sixteenths of a degree: from twelve o'clock, 270 degrees clockwise,
        // leaving the upper left quarter open.
        painter.drawArc(box.adjusted(1, 1, -1, -1), 90 * 16, -270 * 16);
        break;
    }
    case BatchItemStatus::success:
        themedIcon(u"check_circle", m_color).paint(&painter, rect());
        break;
    case BatchItemStatus::error:
        themedIcon(u"error_outline", m_color).paint(&painter, rect());
        break;
    }
}

} // namespace oravela

#include "moc_batch_status_icon.cpp"
