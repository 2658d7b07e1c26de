/*
 * Draws one stamp fetched through the image cache, with a label in the same box for when there is
 * no picture to show. The constructor asks the cache for the address and listens for its answer;
 * refresh() then sets the label and schedules a repaint. No image is kept here: painting and both
 * queries read the cache afresh each time.
 */
#include "features/profile/widgets/stamp_preview.h"

#include "core/theme/app_colors.h"
#include "core/widgets/files/image_viewer_dialog.h"
#include "core/widgets/foundation/network_image_cache.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace oravela {

namespace {
constexpr qreal kRadius = 8;
constexpr int kInset = 8;
} // namespace

// m_fetchable reads m_address, which works because the header declares the address before it.
StampPreview::StampPreview(const QUrl& address, QWidget* parent)
    : QWidget(parent)
    , m_address(viewableImageUrl(address).value_or(QUrl()))
    , m_fetchable(!m_address.isEmpty())
    , m_unreadable(new QLabel(QStringLiteral("Não foi possível carregar o carimbo."), this))
{
    setObjectName(QStringLiteral("stampPreview"));
    setFixedHeight(boxHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_unreadable->setProperty("textRole", QStringLiteral("muted"));
    m_unreadable->setAlignment(Qt::AlignCenter);
    m_unreadable->setWordWrap(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kInset, kInset, kInset, kInset);
    column->addWidget(m_unreadable);
    NetworkImageCache* cache = currentImageCache();
    if (m_fetchable && cache) {
        // The signal also tells of other addresses, hence the comparison. Connected before
        // request(), it hears an answer given during that call.
        connect(cache, &NetworkImageCache::imageReady, this, [this](const QUrl& ready) {
            if (ready == m_address)
                refresh();
        });
        cache->request(m_address);
    }
    // Settles the label at once when the image is already cached or there is nothing to fetch.
    refresh();
}

QImage StampPreview::currentImage() const
{
    const NetworkImageCache* cache = currentImageCache();
    if (!m_fetchable || !cache)
        return {};
    return cache->imageFor(m_address).value_or(QImage());
}

bool StampPreview::showsImage() const { return !currentImage().isNull(); }

bool StampPreview::isUnreadable() const
{
    const NetworkImageCache* cache = currentImageCache();
    if (!m_fetchable || !cache)
        return true;
    // No value means the answer is still pending and a null image means it failed, so while
    // waiting the box stays blank, without the label.
    const std::optional<QImage> image = cache->imageFor(m_address);
    return image && image->isNull();
}

void StampPreview::refresh()
{
    m_unreadable->setVisible(isUnreadable());
    update();
}

void StampPreview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Half a pixel inwards, the 1 pixel border falls on whole pixels and is not cut at the
    // widget's edge.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(appColors().border, 1));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(box, kRadius, kRadius);
    const QImage image = currentImage();
    if (image.isNull())
        return;
    // Contain: the whole stamp shows, centred, its longer side filling the room.
    const QRect room = rect().adjusted(kInset, kInset, -kInset, -kInset);
    // In a room of 200 by 80, a stamp of 400 by 100 becomes 200 by 50 and starts 15 below the
    // room's top.
    const QSize fitted = image.size().scaled(room.size(), Qt::KeepAspectRatio);
    const QRect target(room.left() + (room.width() - fitted.width()) / 2,
        room.top() + (room.height() - fitted.height()) / 2, fitted.width(), fitted.height());
    painter.drawImage(target, image);
}

} // namespace oravela

#include "moc_stamp_preview.cpp"
