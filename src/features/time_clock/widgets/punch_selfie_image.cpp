/*
 * Draws one punch selfie from the shared image cache and reports when it cannot be had. The
 * constructor asks the cache for the image, settle() reacts once the cache has an outcome, and
 * paintEvent() reads the cache afresh. The widget keeps just the URL, so an image that arrives
 * later needs no more than an update().
 */
#include "features/time_clock/widgets/punch_selfie_image.h"

#include "core/theme/app_colors.h"
#include "core/widgets/files/image_viewer_dialog.h"
#include "core/widgets/foundation/network_image_cache.h"

#include <QPainter>
#include <QPainterPath>
#include <QTimer>

namespace oravela {

PunchSelfieImage::PunchSelfieImage(const QUrl& url, QWidget* parent)
    : QWidget(parent)
    , m_url(viewableImageUrl(url).value_or(QUrl()))
{
    setObjectName(QStringLiteral("punchSelfieImage"));
    setFixedHeight(bandHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    NetworkImageCache* cache = currentImageCache();
    // A URL that viewableImageUrl refuses becomes an empty one and ends here, without a request.
    if (m_url.isEmpty() || !cache) {
        // Told once the dialog has placed the image and listens.
        QTimer::singleShot(0, this, &PunchSelfieImage::failed);
        return;
    }
    connect(cache, &NetworkImageCache::imageReady, this, [this](const QUrl& ready) {
        if (ready == m_url)
            settle();
    });
    cache->request(m_url);
    // An image the cache already holds may bring no new signal, so settle() is queued by hand,
    // after the constructor returns.
    if (cache->imageFor(m_url))
        QTimer::singleShot(0, this, &PunchSelfieImage::settle);
}

void PunchSelfieImage::settle()
{
    const NetworkImageCache* cache = currentImageCache();
    const std::optional<QImage> image = cache ? cache->imageFor(m_url) : std::nullopt;
    // No value means the cache has no outcome yet; a value holding a null image means the load
    // failed.
    if (image && image->isNull())
        Q_EMIT failed();
    update();
}

QImage PunchSelfieImage::currentImage() const
{
    const NetworkImageCache* cache = currentImageCache();
    if (m_url.isEmpty() || !cache)
        return {};
    return cache->imageFor(m_url).value_or(QImage());
}

bool PunchSelfieImage::showsImage() const { return !currentImage().isNull(); }

QSize PunchSelfieImage::sizeHint() const { return { 320, bandHeight }; }

void PunchSelfieImage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 8, 8);
    painter.setClipPath(shape);
    const QImage image = currentImage();
    if (image.isNull()) {
        painter.fillRect(rect(), appColors().borderSoft);
        return;
    }
    // Cover: the image fills the band and the overflow is cut evenly.
    const QSize cover = image.size().scaled(size(), Qt::KeepAspectRatioByExpanding);
    // A 400x300 image in a 320x220 band scales to 320x240 and is drawn at y = -10, losing 10
    // pixels above and below.
    painter.drawImage(
        QRect((width() - cover.width()) / 2, (height() - cover.height()) / 2, cover.width(), cover.height()), image);
}

} // namespace oravela

#include "moc_punch_selfie_image.cpp"
