/*
 * Keeps a reduced picture and its filtered version, and paints the latter fitted and centred. Both
 * setters filter at once and store the result, so they can be called in either order and a repaint
 * or resize does no colour work.
 */
#include "features/marketing/social/media_filter_preview.h"

#include "core/theme/app_colors.h"

#include <QPainter>
#include <QPainterPath>

namespace oravela {

namespace {
constexpr int previewLongSide = 360;
}

MediaFilterPreview::MediaFilterPreview(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("mediaFilterPreview"));
    setMinimumSize(200, 140);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

QSize MediaFilterPreview::sizeHint() const { return { 460, 320 }; }

void MediaFilterPreview::setPicture(const QImage& picture)
{
    // Pictures are only ever shrunk: 1800 by 1200 becomes 360 by 240, while one that already fits
    // in 360 by 360 is taken as it is.
    m_small = picture.width() > previewLongSide || picture.height() > previewLongSide
        ? picture.scaled(previewLongSide, previewLongSide, Qt::KeepAspectRatio, Qt::SmoothTransformation)
        : picture;
    m_filtered = applyColorMatrix(m_small, m_matrix);
    update();
}

void MediaFilterPreview::setMatrix(const ColorMatrix& matrix)
{
    // Starts from m_small each time, not from m_filtered, so successive matrices replace one
    // another instead of piling up.
    m_matrix = matrix;
    m_filtered = applyColorMatrix(m_small, m_matrix);
    update();
}

void MediaFilterPreview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath frame;
    frame.addRoundedRect(QRectF(rect()), 12, 12);
    painter.fillPath(frame, appColors().borderSoft);
    if (m_filtered.isNull())
        return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QSizeF shown = QSizeF(m_filtered.size()).scaled(QSizeF(size()) - QSizeF(16, 16), Qt::KeepAspectRatio);
    painter.drawImage(
        QRectF((width() - shown.width()) / 2, (height() - shown.height()) / 2, shown.width(), shown.height()),
        m_filtered);
}

} // namespace oravela

#include "moc_media_filter_preview.cpp"
