/*
 * Shows one remote image as a square button, painted from the shared image cache. The constructor
 * filters the address and requests it; the cache's ready signal then only asks for a repaint, and
 * painting looks the image up again, so no copy is kept in a member. The cache lookup has three
 * outcomes that drive the drawing: nothing known yet, a null image for a failed fetch, or an image
 * to draw.
 */
#include "core/widgets/files/remote_image_thumbnail.h"

#include "core/theme/app_colors.h"
#include "core/widgets/files/image_viewer_dialog.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/network_image_cache.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace oravela {

namespace {
constexpr qreal kRadius = 6;
}

// m_allowed is worked out from m_url, so m_url has to stay declared before it: members are
// initialised in declaration order.
RemoteImageThumbnail::RemoteImageThumbnail(const QUrl& url, int size, QWidget* parent)
    : QAbstractButton(parent)
    , m_url(viewableImageUrl(url).value_or(QUrl()))
    , m_size(size)
    , m_allowed(!m_url.isEmpty())
{
    setFixedSize(size, size);
    setCursor(Qt::PointingHandCursor);
    NetworkImageCache* cache = currentImageCache();
    // A refused address ends up with the broken icon, a missing cache with the loading one, since
    // loadFailed() tells the two apart.
    if (!m_allowed || !cache)
        return;
    // Connected ahead of the request, so an answer given during request() itself would not be
    // missed.
    connect(cache, &NetworkImageCache::imageReady, this, [this](const QUrl& ready) {
        if (ready == m_url)
            update();
    });
    cache->request(m_url);
}

QSize RemoteImageThumbnail::sizeHint() const { return { m_size, m_size }; }

QImage RemoteImageThumbnail::currentImage() const
{
    const NetworkImageCache* cache = currentImageCache();
    if (!m_allowed || !cache)
        return {};
    return cache->imageFor(m_url).value_or(QImage());
}

bool RemoteImageThumbnail::showsImage() const { return !currentImage().isNull(); }

bool RemoteImageThumbnail::loadFailed() const
{
    if (!m_allowed)
        return true;
    const NetworkImageCache* cache = currentImageCache();
    const std::optional<QImage> known = cache ? cache->imageFor(m_url) : std::nullopt;
    return known && known->isNull();
}

void RemoteImageThumbnail::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), kRadius, kRadius);
    painter.setClipPath(shape);
    const QImage image = currentImage();
    if (image.isNull()) {
        painter.fillRect(rect(), appColors().borderSoft);
        // A 40 px thumbnail gets a 20 px icon; from 64 px up it stays at 32.
        const int icon = std::min(32, m_size / 2);
        const QRect place((width() - icon) / 2, (height() - icon) / 2, icon, icon);
        if (loadFailed())
            painter.drawPixmap(place, iconPixmap(u"broken_image", appColors().inkMuted, icon));
        else
            painter.drawPixmap(place, appIconPixmap(AppIconKind::image, appColors().inkMuted, icon));
    } else {
        // Cover: the shorter side fills the square, the longer one is cut evenly.
        const QSize cover = image.size().scaled(size(), Qt::KeepAspectRatioByExpanding);
        // A 200x100 image in a 50 px square is scaled to 100x50 and placed at x = -25, so the clip
        // cuts 25 px off both sides.
        const QRect target(
            (width() - cover.width()) / 2, (height() - cover.height()) / 2, cover.width(), cover.height());
        painter.drawImage(target, image);
    }
    if (hasFocus()) {
        // The ring is drawn unclipped, and inset by 1 so its 2 px pen stays inside the widget.
        painter.setClipping(false);
        painter.setPen(QPen(appColors().sage600, 2));
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), kRadius, kRadius);
    }
}

} // namespace oravela

#include "moc_remote_image_thumbnail.cpp"
