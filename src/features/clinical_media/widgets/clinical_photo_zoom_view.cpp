/*
 * Paints one photo, or two with a movable dividing line, under one zoom transform, and turns
 * wheel, mouse and arrow keys into changes of that transform or of the line. The images are not
 * kept here: each paint asks the cache by address and requests what is lacking, and the cache's
 * signal brings the next paint. Zoom changes go through setZoom(), while m_split holds the line's
 * place as a share of the width, so it keeps its relative place when the view is resized.
 */
#include "features/clinical_media/widgets/clinical_photo_zoom_view.h"

#include "core/theme/accent_palette.h"
#include "core/widgets/files/image_viewer_dialog.h"
#include "core/widgets/foundation/focus_ring.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/network_image_cache.h"
#include "features/clinical_media/models/clinical_photo_zoom.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace oravela {

namespace {
constexpr int handleRadius = 18;
}

ClinicalPhotoZoomView::ClinicalPhotoZoomView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("clinicalPhotoZoomView"));
    setMinimumSize(120, 120);
    setCursor(Qt::OpenHandCursor);
    // Not filtered by address: any image that becomes ready causes a repaint, which then looks up
    // this view's own photos.
    if (NetworkImageCache* cache = currentImageCache())
        connect(cache, &NetworkImageCache::imageReady, this, [this] { update(); });
}

void ClinicalPhotoZoomView::setPhotos(const QUrl& lower, const std::optional<QUrl>& upper)
{
    // An address that is not viewable becomes an empty one, which imageOf() treats as no image.
    // m_upper is still set in that case, so the overlay mode follows from an upper photo being
    // given, not from its being viewable.
    m_lower = viewableImageUrl(lower).value_or(QUrl());
    m_upper = upper ? std::optional(viewableImageUrl(*upper).value_or(QUrl())) : std::nullopt;
    // The reveal line is a control: the keyboard reaches it and moves it with the arrows.
    setFocusPolicy(m_upper ? Qt::StrongFocus : Qt::NoFocus);
    setAccessibleName(m_upper ? QStringLiteral("Linha de revelação") : QString());
    update();
}

void ClinicalPhotoZoomView::setZoom(const QTransform& zoom)
{
    // An unchanged transform ends here, so a listener that sets the same zoom back does not start
    // a loop.
    if (zoom == m_zoom)
        return;
    m_zoom = zoom;
    update();
    Q_EMIT zoomChanged(m_zoom);
}

QRect ClinicalPhotoZoomView::handleRect() const
{
    const int x = int(std::round(std::clamp(m_split * width(), 0.0, qreal(width()))));
    // Keeps the whole handle inside the view: at width 400 a split of 1 puts the line at 400, but
    // the handle starts at 364 instead of 382. The inner max keeps the upper bound from falling
    // below 0 in a view narrower than the handle, which std::clamp does not allow.
    const int left = std::clamp(x - handleRadius, 0, std::max(0, width() - 2 * handleRadius));
    return { left, height() / 2 - handleRadius, 2 * handleRadius, 2 * handleRadius };
}

QImage ClinicalPhotoZoomView::imageOf(const QUrl& url) const
{
    NetworkImageCache* cache = currentImageCache();
    if (url.isEmpty() || !cache)
        return {};
    const std::optional<QImage> image = cache->imageFor(url);
    // The paint goes on with an empty image for now; imageReady repaints once the picture is
    // there.
    if (!image)
        cache->request(url);
    return image.value_or(QImage());
}

void ClinicalPhotoZoomView::paintFitted(QPainter& painter, const QImage& image) const
{
    // An image of 4000 by 3000 in a view of 400 by 400 becomes 400 by 300, drawn 50 pixels from
    // the top. The zoom is not part of this: it comes from the painter's transform.
    const QSize fitted = image.size().scaled(size(), Qt::KeepAspectRatio);
    painter.drawImage(
        QRect((width() - fitted.width()) / 2, (height() - fitted.height()) / 2, fitted.width(), fitted.height()),
        image);
}

void ClinicalPhotoZoomView::paintMissing(QPainter& painter) const
{
    constexpr int icon = 48;
    painter.setOpacity(0.54);
    painter.drawPixmap(
        QRect((width() - icon) / 2, (height() - icon) / 2, icon, icon), iconPixmap(u"broken_image", Qt::white, icon));
    painter.setOpacity(1);
}

void ClinicalPhotoZoomView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    const QImage lower = imageOf(m_lower);
    const QImage upper = m_upper ? imageOf(*m_upper) : QImage();
    // The placeholder also stands while the first images are still loading. One image is enough to
    // go on, and the layer without one is left out.
    if (lower.isNull() && upper.isNull()) {
        paintMissing(painter);
        return;
    }
    painter.save();
    painter.setTransform(m_zoom);
    if (!lower.isNull())
        paintFitted(painter, lower);
    if (!upper.isNull()) {
        // The clip is part of the zoomed content; the line and the handle below stay in view coordinates.
        painter.setClipRect(QRectF(m_split * width(), 0, width() * (1 - m_split), height()));
        paintFitted(painter, upper);
    }
    painter.restore();
    if (!m_upper)
        return;
    const qreal x = std::clamp(m_split * width(), 0.0, qreal(width()));
    painter.fillRect(QRectF(x - 1, 0, 2, height()), Qt::white);
    const QRect handle = handleRect();
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(handle);
    // 8 pixels off each side of the 36 pixel handle leave 20, the size the icon is made in, so it
    // is not scaled.
    painter.drawPixmap(handle.adjusted(8, 8, -8, -8), iconPixmap(u"compare_arrows", QColor(0x21, 0x21, 0x21), 20));
    // White inside black: seen over a dark backdrop and over a light photo alike.
    paintFocusRing(painter, *this, QRectF(handle).adjusted(-6, -6, 6, 6), handleRadius + 6, Qt::black);
    paintFocusRing(painter, *this, QRectF(handle).adjusted(-4, -4, 4, 4), handleRadius + 4, Qt::white);
}

void ClinicalPhotoZoomView::keyPressEvent(QKeyEvent* event)
{
    const int step = event->key() == Qt::Key_Left ? -1 : event->key() == Qt::Key_Right ? 1 : 0;
    // Passed to the base class, which leaves the key unaccepted so that a parent can use it.
    if (!m_upper || step == 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    // A twentieth of the view per press: the same line the handle's drag moves.
    m_split = clinicalPhotoDraggedSplit(m_split, step * width() / 20.0, width());
    update();
    event->accept();
}

void ClinicalPhotoZoomView::wheelEvent(QWheelEvent* event)
{
    setZoom(clinicalPhotoWheelZoom(m_zoom, event->position(), event->angleDelta().y() < 0));
    // Taken even when the zoom did not change, so that a scrollable parent does not move instead.
    event->accept();
}

void ClinicalPhotoZoomView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_dragFrom = event->position();
    // Decided once at the press: a drag begun on the handle keeps moving the line even when the
    // pointer slips off it.
    m_draggingHandle = m_upper && handleRect().contains(event->position().toPoint());
}

void ClinicalPhotoZoomView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragFrom)
        return;
    const QPointF moved = event->position() - *m_dragFrom;
    // The start point follows the pointer, so each move adds only the step since the last one:
    // from 100 to 110 to 125 gives 10, then 15.
    m_dragFrom = event->position();
    if (m_draggingHandle) {
        m_split = clinicalPhotoDraggedSplit(m_split, moved.x(), width());
        update();
        return;
    }
    // Panning moves the content by the pointer's movement in view coordinates.
    setZoom(m_zoom * QTransform::fromTranslate(moved.x(), moved.y()));
}

void ClinicalPhotoZoomView::mouseReleaseEvent(QMouseEvent*)
{
    m_dragFrom.reset();
    m_draggingHandle = false;
}

} // namespace oravela

#include "moc_clinical_photo_zoom_view.cpp"
