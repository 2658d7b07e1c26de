/*
 * Paints a fixed-size circle with an icon in its middle, taking accent or muted colours from a
 * flag that is set at construction.
 */
#include "features/api_settings/widgets/inbound_icon_badge.h"

#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"

#include <QPainter>

namespace oravela {

namespace {
constexpr int kDiameter = 36;
constexpr int kIconSize = 20;
} // namespace

InboundIconBadge::InboundIconBadge(const QString& iconName, bool connected, QWidget* parent)
    : QWidget(parent)
    , m_icon(iconName)
    , m_connected(connected)
{
    setFixedSize(kDiameter, kDiameter);
}

QSize InboundIconBadge::sizeHint() const { return { kDiameter, kDiameter }; }

void InboundIconBadge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor primary = currentAccent().primary;
    // A copy, so the low alpha applies to the circle alone and the icon keeps the full accent
    // colour.
    QColor fill = primary;
    fill.setAlphaF(0.10);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_connected ? fill : appColors().borderSoft);
    painter.drawEllipse(rect());
    const QPixmap icon = iconPixmap(m_icon, m_connected ? primary : appColors().inkMuted, kIconSize);
    // (36 - 20) / 2 leaves 8 px on each side. Keep the difference between the two sizes even, or
    // integer division puts the icon off centre.
    const int offset = (kDiameter - kIconSize) / 2;
    painter.drawPixmap(QRect(offset, offset, kIconSize, kIconSize), icon);
}

} // namespace oravela

#include "moc_inbound_icon_badge.cpp"
