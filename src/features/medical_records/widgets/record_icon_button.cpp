#include "features/medical_records/widgets/record_icon_button.h"

#include "core/theme/app_colors.h"

#include <QPainter>

namespace oravela {

RecordIconButton::RecordIconButton(const QString& iconName, const QString& tooltip, int iconSize, QWidget* parent)
    : AppIconButton(AppIconKind::description, tooltip, parent, iconSize, iconSize + 16)
{
    setIconName(iconName);
}

void RecordIconButton::setBadgeCount(int count)
{
    m_badge = std::max(0, count);
    update();
}

void RecordIconButton::paintEvent(QPaintEvent* event)
{
    AppIconButton::paintEvent(event);
    if (m_badge <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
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

} // namespace oravela

#include "moc_record_icon_button.cpp"
