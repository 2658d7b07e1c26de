/*
 * Shows one pixmap in a graphics scene and zooms it through the view's transform. The zoom methods
 * end in applyZoom, which sets the scale and emits zoomChanged, while m_fitted records whether a
 * resize should compute the fit again. Loading an image or calling fitToView turns fitting on; a
 * manual zoom turns it off.
 */
#include "core/widgets/files/zoomable_image_view.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QWheelEvent>

#include <algorithm>

namespace oravela {

namespace {
constexpr qreal kMinZoom = 0.05;
constexpr qreal kMaxZoom = 8.0;
} // namespace

ZoomableImageView::ZoomableImageView(QWidget* parent)
    : QGraphicsView(parent)
    , m_item(new QGraphicsPixmapItem)
{
    setObjectName(QStringLiteral("zoomableImageView"));
    // The view owns the scene and the scene owns the item once added, so m_item is never deleted
    // by hand.
    auto* scene = new QGraphicsScene(this);
    m_item->setTransformationMode(Qt::SmoothTransformation);
    scene->addItem(m_item);
    setScene(scene);
    setFrameShape(QFrame::NoFrame);
    setDragMode(QGraphicsView::ScrollHandDrag);
    setTransformationAnchor(QGraphicsView::AnchorViewCenter);
    setAlignment(Qt::AlignCenter);
    setRenderHint(QPainter::SmoothPixmapTransform);
    // The dialog around it owns the keys (arrows step through the images instead of scrolling).
    setFocusPolicy(Qt::NoFocus);
}

void ZoomableImageView::setImage(const QImage& image)
{
    m_item->setPixmap(image.isNull() ? QPixmap() : QPixmap::fromImage(image));
    m_imageSize = image.size();
    // A scene rect left to Qt grows but never shrinks, so a small image after a large one would
    // keep the old scroll range.
    scene()->setSceneRect(m_item->boundingRect());
    fitToView();
}

bool ZoomableImageView::hasImage() const { return !m_imageSize.isEmpty(); }

// The horizontal scale alone is enough, because applyZoom sets the same scale on both axes and no
// rotation.
qreal ZoomableImageView::zoom() const { return transform().m11(); }

qreal ZoomableImageView::fittedZoom() const
{
    if (!hasImage())
        return 1.0;
    const QSize room = viewport()->size();
    const qreal zoom = std::min(qreal(room.width()) / m_imageSize.width(), qreal(room.height()) / m_imageSize.height());
    // A 2000x1000 image in an 800x600 viewport gives min(0.4, 0.6) = 0.4; a 100x100 one would give
    // 6 and is held at 1.
    return std::clamp(zoom, kMinZoom, 1.0);
}

void ZoomableImageView::fitToView()
{
    m_fitted = true;
    applyZoom(fittedZoom());
}

void ZoomableImageView::showActualSize()
{
    m_fitted = false;
    applyZoom(1.0);
}

void ZoomableImageView::zoomBy(qreal factor)
{
    m_fitted = false;
    applyZoom(std::clamp(zoom() * factor, kMinZoom, kMaxZoom));
}

void ZoomableImageView::applyZoom(qreal zoom)
{
    // Replaces the transform instead of multiplying it, so zoom is an absolute scale and steps
    // don't pile up.
    setTransform(QTransform::fromScale(zoom, zoom));
    Q_EMIT zoomChanged();
}

void ZoomableImageView::resizeEvent(QResizeEvent* event)
{
    QGraphicsView::resizeEvent(event);
    if (m_fitted)
        applyZoom(fittedZoom());
}

void ZoomableImageView::wheelEvent(QWheelEvent* event)
{
    // A plain wheel scrolls a zoomed image; with Ctrl it zooms, as in a browser.
    if (!(event->modifiers() & Qt::ControlModifier) || !hasImage()) {
        QGraphicsView::wheelEvent(event);
        return;
    }
    // The two steps are inverses (1.25 x 0.8 = 1), so one notch in and one out restore the zoom
    // unless a limit was hit.
    zoomBy(event->angleDelta().y() > 0 ? 1.25 : 0.8);
    event->accept();
}

} // namespace oravela

#include "moc_zoomable_image_view.cpp"
