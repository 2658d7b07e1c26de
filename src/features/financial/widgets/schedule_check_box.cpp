/*
 * Shows a three-state tick box: setState() stores the state and asks for a repaint, and
 * paintEvent() draws from that stored state rather than from the button's own checked flag.
 */
#include "features/financial/widgets/schedule_check_box.h"

#include "features/financial/widgets/schedule_painting.h"

#include <QPainter>

namespace oravela {

ScheduleCheckBox::ScheduleCheckBox(const QString& accessibleName, QWidget* parent)
    : QAbstractButton(parent)
{
    setAccessibleName(accessibleName);
    setToolTip(accessibleName);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

void ScheduleCheckBox::setState(Qt::CheckState state)
{
    m_state = state;
    update();
}

QSize ScheduleCheckBox::sizeHint() const { return { 30, 30 }; }

void ScheduleCheckBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Centred in whatever size the layout gives: at 30 by 30 the corner is at 6, 6.
    const QRect box(width() / 2 - 9, height() / 2 - 9, 18, 18);
    schedulePaint::checkbox(painter, box, m_state, isEnabled());
}

} // namespace oravela

#include "moc_schedule_check_box.cpp"
