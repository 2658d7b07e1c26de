/*
 * Fits a picture into the widget, lays a crop rectangle over it and turns mouse and key input into
 * changes of that rectangle. The rectangle is held in picture pixels while events and painting use
 * widget coordinates, so toPicture and toWidget convert through pictureArea. A press records the
 * grabbed part, the point and the rectangle; dragTo works from that record until release. A new
 * picture or ratio resets the rectangle, so setCropRect has to come after setPicture and
 * setAspectRatio.
 */
#include "features/marketing/social/media_crop_view.h"

#include "core/theme/app_colors.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace oravela {

namespace {

constexpr qreal handleSize = 14;
constexpr int smallestSide = 16;

} // namespace

MediaCropView::MediaCropView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("mediaCropView"));
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(200, 160);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Without tracking, moves arrive only while a button is down, and the cursor could not change
    // on hover.
    setMouseTracking(true);
}

QSize MediaCropView::sizeHint() const { return { 460, 360 }; }

void MediaCropView::setPicture(const QImage& picture)
{
    m_picture = picture;
    resetCrop();
}

// A set ratio must be above zero, because resetCrop and dragTo divide by it.
void MediaCropView::setAspectRatio(std::optional<double> ratio)
{
    m_ratio = ratio;
    resetCrop();
}

void MediaCropView::setCropRect(const QRect& rect)
{
    m_crop = rect.intersected(m_picture.rect());
    update();
}

void MediaCropView::resetCrop()
{
    const QRect whole = m_picture.rect();
    if (!m_ratio || whole.isEmpty()) {
        m_crop = whole;
    } else {
        int width = whole.width();
        int height = int(std::lround(width / *m_ratio));
        // Full width is tried first, full height is the fallback: a 1000 by 500 picture at ratio 1
        // gives height 1000, too tall, so both sides become 500 and the rectangle starts at x 250,
        // y 0.
        if (height > whole.height()) {
            height = whole.height();
            width = int(std::lround(height * *m_ratio));
        }
        m_crop = QRect((whole.width() - width) / 2, (whole.height() - height) / 2, width, height);
    }
    update();
}

QRectF MediaCropView::pictureArea() const
{
    if (m_picture.isNull())
        return {};
    const QSizeF room = QSizeF(size()) - QSizeF(16, 16);
    const QSizeF shown = QSizeF(m_picture.size()).scaled(room, Qt::KeepAspectRatio);
    return { (width() - shown.width()) / 2, (height() - shown.height()) / 2, shown.width(), shown.height() };
}

QRectF MediaCropView::toWidget(const QRect& rect) const
{
    const QRectF area = pictureArea();
    const qreal scale = area.width() / std::max(1, m_picture.width());
    return { area.left() + rect.x() * scale, area.top() + rect.y() * scale, rect.width() * scale,
        rect.height() * scale };
}

QPointF MediaCropView::toPicture(const QPointF& point) const
{
    const QRectF area = pictureArea();
    const qreal scale = area.width() / std::max(1, m_picture.width());
    if (scale <= 0)
        return {};
    return { (point.x() - area.left()) / scale, (point.y() - area.top()) / scale };
}

void MediaCropView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath frame;
    frame.addRoundedRect(QRectF(rect()), 12, 12);
    painter.fillPath(frame, appColors().borderSoft);
    if (m_picture.isNull())
        return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF area = pictureArea();
    painter.drawImage(area, m_picture);
    const QRectF crop = toWidget(m_crop);
    // The path's default odd-even fill leaves the overlap of the two rectangles unpainted, so only
    // the part outside the crop is dimmed.
    QPainterPath outside;
    outside.addRect(area);
    outside.addRect(crop);
    painter.fillPath(outside, QColor(0, 0, 0, 128));
    painter.setPen(QPen(Qt::white, hasFocus() ? 2 : 1.5));
    painter.drawRect(crop);
    painter.setBrush(Qt::white);
    painter.setPen(Qt::NoPen);
    for (const QPointF& corner : { crop.topLeft(), crop.topRight(), crop.bottomLeft(), crop.bottomRight() })
        painter.drawEllipse(corner, handleSize / 2, handleSize / 2);
}

// A corner can be caught within handleSize to each side, twice the drawn radius. Corners are
// tested before the inside, otherwise their inner part would start a move.
MediaCropView::Grab MediaCropView::grabAt(const QPointF& point) const
{
    const QRectF crop = toWidget(m_crop);
    const auto near = [&point](const QPointF& corner) {
        return std::abs(point.x() - corner.x()) <= handleSize && std::abs(point.y() - corner.y()) <= handleSize;
    };
    if (near(crop.topLeft()))
        return Grab::topLeft;
    if (near(crop.topRight()))
        return Grab::topRight;
    if (near(crop.bottomLeft()))
        return Grab::bottomLeft;
    if (near(crop.bottomRight()))
        return Grab::bottomRight;
    return crop.contains(point) ? Grab::move : Grab::none;
}

void MediaCropView::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    m_grab = grabAt(event->position());
    m_pressAt = toPicture(event->position());
    m_pressCrop = m_crop;
}

void MediaCropView::mouseMoveEvent(QMouseEvent* event)
{
    if (m_grab == Grab::none) {
        const Grab over = grabAt(event->position());
        setCursor(over == Grab::move ? Qt::SizeAllCursor : over == Grab::none ? Qt::ArrowCursor : Qt::CrossCursor);
        return;
    }
    dragTo(toPicture(event->position()));
}

void MediaCropView::mouseReleaseEvent(QMouseEvent*) { m_grab = Grab::none; }

void MediaCropView::keyPressEvent(QKeyEvent* event)
{
    // At least 1: a width of 1000 gives a step of 20, but 30 would divide down to 0 and the arrows
    // would do nothing.
    const int step = std::max(1, m_picture.width() / 50);
    QPoint by;
    switch (event->key()) {
    case Qt::Key_Left:
        by = { -step, 0 };
        break;
    case Qt::Key_Right:
        by = { step, 0 };
        break;
    case Qt::Key_Up:
        by = { 0, -step };
        break;
    case Qt::Key_Down:
        by = { 0, step };
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    m_crop = fitted(m_crop.translated(by));
    update();
}

// Kept inside the picture without changing its size.
QRect MediaCropView::fitted(QRect rect) const
{
    const QRect whole = m_picture.rect();
    // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow,
    // when the rectangle is wider than the picture.
    rect.moveLeft(std::clamp(rect.left(), 0, std::max(0, whole.width() - rect.width())));
    rect.moveTop(std::clamp(rect.top(), 0, std::max(0, whole.height() - rect.height())));
    return rect;
}

void MediaCropView::dragTo(const QPointF& point)
{
    if (m_grab == Grab::move) {
        // The shift is counted from the press, not from the last move, so rounding errors do not
        // add up over a long drag.
        const QPointF by = point - m_pressAt;
        m_crop = fitted(m_pressCrop.translated(int(std::lround(by.x())), int(std::lround(by.y()))));
        update();
        return;
    }
    const bool left = m_grab == Grab::topLeft || m_grab == Grab::bottomLeft;
    const bool top = m_grab == Grab::topLeft || m_grab == Grab::topRight;
    // The corner across from the one held stays put.
    const QPointF anchor(
        left ? m_pressCrop.right() + 1 : m_pressCrop.left(), top ? m_pressCrop.bottom() + 1 : m_pressCrop.top());
    // right() and bottom() name the last pixel inside, hence the 1 added above: left 250 and width
    // 500 give right() 749 and an anchor at 750.
    const qreal roomX = left ? anchor.x() : m_picture.width() - anchor.x();
    const qreal roomY = top ? anchor.y() : m_picture.height() - anchor.y();
    qreal w = std::clamp(std::abs(point.x() - anchor.x()), qreal(smallestSide), roomX);
    qreal h = std::clamp(std::abs(point.y() - anchor.y()), qreal(smallestSide), roomY);
    if (m_ratio) {
        // Width leads and height follows, unless the room runs out. At ratio 1, with crop (250, 0,
        // 500, 500) and the top left corner dragged to (400, 50), the anchor is (750, 500), w and
        // h are 350, and the new crop starts at (400, 150).
        h = w / *m_ratio;
        if (h > roomY) {
            h = roomY;
            w = h * *m_ratio;
        }
    }
    const qreal x = left ? anchor.x() - w : anchor.x();
    const qreal y = top ? anchor.y() - h : anchor.y();
    m_crop = QRect(int(std::lround(x)), int(std::lround(y)), int(std::lround(w)), int(std::lround(h)))
                 .intersected(m_picture.rect());
    update();
}

} // namespace oravela

#include "moc_media_crop_view.cpp"
