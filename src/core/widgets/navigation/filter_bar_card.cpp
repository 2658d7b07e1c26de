#include "core/widgets/navigation/filter_bar_card.h"

#include "core/theme/app_colors.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/outlined_rounded_rect.h"

#include <QPainter>

namespace oravela {

FilterBarCard::FilterBarCard(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("filterBarCard"));
}

void FilterBarCard::setCardDrawn(bool drawn)
{
    m_cardDrawn = drawn;
    if (!drawn)
        m_face = QPixmap();
    update();
}

void FilterBarCard::paintEvent(QPaintEvent*)
{
    if (!m_cardDrawn)
        return;
    // Kept as a picture: stroking the rounded card and its shadow costs milliseconds on a wide bar, and the
    // card is painted again under every change of a child (a chip, the search text).
    const AppColorsExt& colors = appColors();
    const qreal ratio = devicePixelRatioF();
    const FaceKey key { size(), ratio, colors.gold500.rgba(), colors.surface.rgba() };
    if (key != m_faceKey || m_face.isNull()) {
        m_face = paintedFace(key);
        m_faceKey = key;
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_face);
}

QPixmap FilterBarCard::paintedFace(const FaceKey& key) const
{
    QPixmap face(key.size * key.ratio);
    face.setDevicePixelRatio(key.ratio);
    face.fill(Qt::transparent);
    QPainter painter(&face);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF card = QRectF(QPointF(0, 0), QSizeF(key.size)).adjusted(shadow, shadow, -shadow, -shadow);
    for (int step = 1; step <= shadow; ++step) {
        painter.setBrush(withOpacity(QColor::fromRgba(0xFF18241D), 0.012 * (shadow - step + 1)));
        painter.drawPath(roundedRingPath(card.adjusted(-step + 1, step, step - 1, step + 1), 8 + step, 1));
    }
    paintOutlinedRoundedRect(
        painter, card.adjusted(1, 1, -1, -1), 8, QPen(QColor::fromRgba(key.border), 2), QColor::fromRgba(key.fill));
    return face;
}

} // namespace oravela
