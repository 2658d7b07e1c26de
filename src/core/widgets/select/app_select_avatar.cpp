/*
 * Paints round avatars, in a widget or into a caller's painter. paintAvatar() lays down a circle
 * and then tries the photo, the icon and the initials, stopping at the first that applies. Photos
 * come from the current image cache: a miss asks for the picture and paints the fallback for now,
 * and the widget repaints once the cache reports its address ready. Code that calls the paint
 * functions directly has to arrange that repaint itself.
 */
#include "core/widgets/select/app_select_avatar.h"

#include "core/theme/app_colors.h"
#include "core/utils/app_select_option.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/network_image_cache.h"

#include <QPainter>
#include <QPainterPath>

namespace oravela {

namespace {

// An empty QUrl stands for "no photo"; after trimming, an address of spaces alone counts as none.
QUrl photoUrl(const QString& avatarUrl)
{
    const QString trimmed = avatarUrl.trimmed();
    return trimmed.isEmpty() ? QUrl() : QUrl(trimmed);
}

} // namespace

bool paintRoundPhoto(QPainter& painter, const QRectF& rect, const QString& photoUrlText)
{
    const QUrl url = photoUrl(photoUrlText);
    NetworkImageCache* cache = url.isEmpty() ? nullptr : currentImageCache();
    if (!cache)
        return false;
    const std::optional<QImage> photo = cache->imageFor(url);
    if (!photo) {
        cache->request(url);
        return false;
    }
    // An entry that is held but null also means no photo; unlike a missing one, it leads to no new
    // request here.
    if (photo->isNull())
        return false;
    // The clip set below must not outlive this call, or the caller's later drawing would be cut to
    // the circle.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath circle;
    circle.addEllipse(rect);
    painter.setClipPath(circle);
    // Scaled in device pixels to stay sharp on dense screens: at a ratio of 2, a 40 px circle gets
    // an image at least 80 px on each side.
    const QImage scaled = photo->scaled(rect.size().toSize() * painter.device()->devicePixelRatio(),
        Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    painter.drawImage(rect, scaled, QRectF(QPointF(0, 0), scaled.size()));
    painter.restore();
    return true;
}

void paintAvatar(
    QPainter& painter, const QRectF& rect, const QString& name, const QString& avatarUrl, const QString& iconName)
{
    const AppColorsExt& colors = appColors();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colors.sage50);
    painter.drawEllipse(rect);
    // Each way out has its own restore() to match the save() above, so the caller's pen, brush and
    // font come back unchanged.
    if (paintRoundPhoto(painter, rect, avatarUrl)) {
        painter.restore();
        return;
    }
    if (!iconName.isEmpty()) {
        // The icon takes 60% of the height, centred: 24 px in a 40 px circle.
        const int size = int(rect.height() * 0.6);
        const QRectF icon(rect.center() - QPointF(size / 2.0, size / 2.0), QSizeF(size, size));
        painter.drawPixmap(
            icon.toRect(), iconPixmap(iconName, colors.sage800, size, painter.device()->devicePixelRatioF()));
        painter.restore();
        return;
    }
    QFont font = painter.font();
    // The initials take 35% of the height but at least 6 px: 40 gives 14, while 16 gives 5 and is
    // raised to 6.
    font.setPixelSize(std::max(6, int(rect.height() * 0.35)));
    font.setWeight(QFont::DemiBold);
    painter.setFont(font);
    painter.setPen(colors.sage800);
    painter.drawText(rect, Qt::AlignCenter, avatarInitials(name));
    painter.restore();
}

AppSelectAvatar::AppSelectAvatar(const QString& name, const QString& avatarUrl, int size, QWidget* parent)
    : QWidget(parent)
    , m_size(size)
{
    setFixedSize(size, size);
    setPerson(name, avatarUrl);
    if (NetworkImageCache* cache = currentImageCache()) {
        // Connected once: the comparison with the current m_url lets setPerson() change the
        // address without connecting again, and pictures for other people cause no repaint.
        connect(cache, &NetworkImageCache::imageReady, this, [this](const QUrl& url) {
            if (url == m_url)
                update();
        });
    }
}

void AppSelectAvatar::setPerson(const QString& name, const QString& avatarUrl)
{
    m_name = name;
    m_url = photoUrl(avatarUrl);
    update();
}

QString AppSelectAvatar::initials() const { return avatarInitials(m_name); }

QSize AppSelectAvatar::sizeHint() const { return { m_size, m_size }; }

void AppSelectAvatar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // No icon name is passed, so the widget goes straight from a missing photo to the initials.
    paintAvatar(painter, QRectF(0, 0, m_size, m_size), m_name, m_url.toString());
}

} // namespace oravela

#include "moc_app_select_avatar.cpp"
