/*
 * Draws either the cached photo clipped to a circle or a tinted disc with an initial, and asks the
 * cache for a photo it lacks. Painting never waits: the initial stands in until a later paint
 * finds the image.
 */
#include "features/patients/widgets/patient_avatar_painter.h"

#include "core/theme/app_colors.h"
#include "core/widgets/foundation/network_image_cache.h"

#include <QPainter>
#include <QPainterPath>

namespace oravela {

void paintPatientAvatar(QPainter& painter, const QRectF& circle, const QString& name, const QString& photoUrl)
{
    const AppColorsExt& colors = appColors();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QUrl url = photoUrl.trimmed().isEmpty() ? QUrl() : QUrl(photoUrl.trimmed());
    NetworkImageCache* cache = url.isEmpty() ? nullptr : currentImageCache();
    // Three cases follow: a usable image is drawn, no entry leads to a request, and a null image
    // falls back to the initial without asking again.
    const std::optional<QImage> image = cache ? cache->imageFor(url) : std::nullopt;
    if (image && !image->isNull()) {
        QPainterPath clip;
        clip.addEllipse(circle);
        painter.setClipPath(clip);
        // Scaled to device pixels: a 40-wide circle at ratio 2 needs 80 pixels to stay sharp.
        const QImage scaled = image->scaled((circle.size() * painter.device()->devicePixelRatioF()).toSize(),
            Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        painter.drawImage(circle, scaled, QRectF(QPointF(0, 0), scaled.size()));
        painter.restore();
        return;
    }
    if (cache && !image)
        cache->request(url);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colors.sage100);
    painter.drawEllipse(circle);
    QFont font = painter.font();
    // A circle 40 high gives 18 pixels; one 16 high would give 7 and is raised to 8.
    font.setPixelSize(std::max(8, int(circle.height() / 2 * 0.9)));
    font.setWeight(QFont::DemiBold);
    painter.setFont(font);
    painter.setPen(colors.sage800);
    const QString trimmed = name.trimmed();
    painter.drawText(circle, Qt::AlignCenter, trimmed.isEmpty() ? QStringLiteral("?") : trimmed.left(1).toUpper());
    painter.restore();
}

} // namespace oravela
