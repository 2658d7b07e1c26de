/*
 * Adds a named icon and a count pill to the kit's icon button; a new count schedules a repaint,
 * which draws the pill over the finished button.
 */
#include "features/medical_records/widgets/record_icon_button.h"

#include "core/theme/app_colors.h"
#include "core/widgets/foundation/count_pill.h"

#include <QPainter>

namespace oravela {

// The last size is the icon's plus 16: 36 for the default 20.
RecordIconButton::RecordIconButton(const QString& iconName, const QString& tooltip, int iconSize, QWidget* parent)
    : AppIconButton(AppIconKind::description, tooltip, parent, iconSize, iconSize + 16)
{
    setIconName(iconName);
}

void RecordIconButton::setBadgeCount(int count)
{
    // Negative counts become 0.
    m_badge = std::max(0, count);
    update();
}

void RecordIconButton::paintEvent(QPaintEvent* event)
{
    AppIconButton::paintEvent(event);
    if (m_badge <= 0)
        return;
    QPainter painter(this);
    const QString text = m_badge > 99 ? QStringLiteral("99+") : QString::number(m_badge);
    // Right-aligned at the top edge; 100 and above read "99+".
    paintCountPill(painter, QPointF(width() - countPillWidth(text), 0), text);
}

} // namespace oravela

#include "moc_record_icon_button.cpp"
