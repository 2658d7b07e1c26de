#include "features/medical_records/widgets/record_icon_button.h"

#include "core/theme/app_colors.h"
#include "core/widgets/foundation/icon_registry.h"

#include <QPainter>

namespace oravela {

RecordIconButton::RecordIconButton(const QString& iconName, const QString& tooltip, int iconSize, QWidget* parent)
    : QAbstractButton(parent)
    , m_iconName(iconName)
    , m_iconSize(iconSize)
{
    setToolTip(tooltip);
    setAccessibleName(tooltip);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    const int side = iconSize + 16;
    setFixedSize(side, side);
}

void RecordIconButton::setIconName(const QString& iconName)
{
    m_iconName = iconName;
    update();
}

void RecordIconButton::setIconColor(const QColor& color)
{
    m_color = color;
    update();
}

void RecordIconButton::setBadgeCount(int count)
{
    m_badge = std::max(0, count);
    update();
}

QSize RecordIconButton::sizeHint() const { return { m_iconSize + 16, m_iconSize + 16 }; }

void RecordIconButton::paintEvent(QPaintEvent*)
{
    const AppColorsExt& colors = appColors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (isEnabled() && (m_hovered || isDown() || hasFocus())) {
        QColor circle = colors.ink;
        circle.setAlphaF(isDown() ? 0.12f : 0.06f);
        painter.setPen(Qt::NoPen);
        painter.setBrush(circle);
        painter.drawEllipse(rect().adjusted(1, 1, -1, -1));
    }
    const QColor color = !isEnabled() ? colors.inkMuted.lighter(130) : (m_color.isValid() ? m_color : colors.inkMuted);
    const QRect iconRect((width() - m_iconSize) / 2, (height() - m_iconSize) / 2, m_iconSize, m_iconSize);
    painter.drawPixmap(iconRect, iconPixmap(m_iconName, color, m_iconSize));
    if (m_badge > 0)
        paintBadge(painter);
}

void RecordIconButton::paintBadge(QPainter& painter)
{
    QFont font = painter.font();
    font.setPixelSize(10);
    font.setWeight(QFont::DemiBold);
    painter.setFont(font);
    const QString text = m_badge > 99 ? QStringLiteral("99+") : QString::number(m_badge);
    const int w = std::max(16, QFontMetrics(font).horizontalAdvance(text) + 8);
    const QRectF pill(width() - w, 0, w, 16);
    painter.setPen(Qt::NoPen);
    painter.setBrush(appColors().danger);
    painter.drawRoundedRect(pill, 8, 8);
    painter.setPen(Qt::white);
    painter.drawText(pill, Qt::AlignCenter, text);
}

void RecordIconButton::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void RecordIconButton::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

} // namespace oravela

#include "moc_record_icon_button.cpp"
