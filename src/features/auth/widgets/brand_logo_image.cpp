/*
 * Decodes a logo once, in the constructor, at about the pixel size it will be shown at, and fits
 * the result into the fixed box on each paint. A missing or unreadable asset leaves m_image null,
 * and that alone makes paintEvent() draw the fallback mark.
 */
#include "features/auth/widgets/brand_logo_image.h"

#include "core/theme/app_colors.h"

#include <QFile>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace oravela {

namespace {

QImage decodeAsset(const QString& path, QSize pixels)
{
    const QString resource = QStringLiteral(":/") + path;
    // Asking a reader about a missing file loads every image-format plugin to probe it; the resource
    // table answers from memory.
    if (!QFile::exists(resource))
        return {};
    QImageReader reader(resource);
    if (!reader.canRead())
        return {};
    const QSize original = reader.size();
    // Scaling during decoding avoids holding the full-size image: 400 × 100 asked to fit 200 × 200
    // is read as 200 × 50. If the format can't tell its size beforehand, the image is read at full
    // size and scaled when painted.
    if (original.isValid())
        reader.setScaledSize(original.scaled(pixels, Qt::KeepAspectRatio));
    return reader.read();
}

} // namespace

BrandLogoImage::BrandLogoImage(const QString& assetPath, QSize box, const QString& label, QWidget* parent)
    : QWidget(parent)
    , m_assetPath(assetPath)
{
    setFixedSize(box);
    setAccessibleName(label);
    const qreal ratio = devicePixelRatioF();
    m_image = decodeAsset(assetPath, QSize(decodeSize(box.width(), ratio), decodeSize(box.height(), ratio)));
}

int BrandLogoImage::decodeSize(qreal logicalSize, qreal devicePixelRatio)
{
    // A 100 px side at ratio 2 gives 200, while 40 at 1.5 gives 60 and is raised to 64. Each side
    // is clamped on its own, but decodeAsset() keeps the image's proportions.
    return std::clamp(int(std::lround(logicalSize * devicePixelRatio)), 64, 2048);
}

void BrandLogoImage::setTappable(bool tappable)
{
    m_tappable = tappable;
    setCursor(tappable ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void BrandLogoImage::mouseReleaseEvent(QMouseEvent* event)
{
    // The release arrives here even when the pointer was dragged off after the press, so the
    // position check lets the user cancel a tap by moving away.
    if (m_tappable && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT tapped();
    // The base class ignores the event, so it travels on to the parent widget, tap or not.
    QWidget::mouseReleaseEvent(event);
}

void BrandLogoImage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (m_image.isNull()) {
        paintFallback(painter, QRectF(rect()));
        return;
    }
    const QSizeF fitted = QSizeF(m_image.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
    const QRectF target(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
    painter.drawImage(target, m_image);
}

// The mark: a sage disc with a gold ring, followed by the product name when the box is wide.
void BrandLogoImage::paintFallback(QPainter& painter, const QRectF& box) const
{
    const AppColorsExt& colors = appColors();
    const qreal side = std::min(box.width(), box.height());
    const QRectF disc(box.left(), box.top() + (box.height() - side) / 2, side, side);
    // A 164 × 40 box is wide, as 164 exceeds 60, so the disc sits at its left edge with the name
    // beside it; a square box gets the disc alone, centred.
    const bool wide = box.width() > box.height() * 1.5;
    const QRectF circle = wide ? disc : QRectF(box.center() - QPointF(side / 2, side / 2), QSizeF(side, side));
    painter.setPen(Qt::NoPen);
    painter.setBrush(colors.sage600);
    painter.drawEllipse(circle);
    painter.setPen(QPen(colors.gold400, side * 0.07));
    painter.setBrush(Qt::NoBrush);
    // With a side of 40 the ring is 2.8 thick on a circle 20.8 across, inside the disc.
    painter.drawEllipse(circle.adjusted(side * 0.24, side * 0.24, -side * 0.24, -side * 0.24));
    if (!wide)
        return;
    QFont name = font();
    name.setPixelSize(int(side * 0.62));
    name.setWeight(QFont::DemiBold);
    painter.setFont(name);
    painter.setPen(colors.sage800);
    // Starting at 1.25 sides leaves a quarter of the disc's width as a gap: 10 px beside a 40 px
    // disc.
    painter.drawText(box.adjusted(side * 1.25, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Oravela"));
}

} // namespace oravela

#include "moc_brand_logo_image.cpp"
