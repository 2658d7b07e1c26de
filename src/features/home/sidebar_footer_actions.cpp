/*
 * Lays out the footer's actions as a row of custom-painted buttons, one per entry in the given
 * order. Each cell copies its icon, label and tooltip and connects its click to the action's
 * callback, then paints hover, focus ring, icon and label itself.
 */
#include "features/home/sidebar_footer_actions.h"

#include "core/widgets/buttons/enter_key_click.h"
#include "core/widgets/foundation/focus_ring.h"
#include "features/home/nav_icon_painter.h"
#include "features/home/shell_palette.h"

#include <QHBoxLayout>
#include <QPainter>

namespace oravela {

SidebarFooterCell::SidebarFooterCell(const SidebarFooterAction& action, QWidget* parent)
    : QAbstractButton(parent)
    , m_icon(action.icon)
{
    setText(action.label);
    setToolTip(action.tooltip);
    setAccessibleName(action.label);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover); // repaints on hover changes
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFocusPolicy(Qt::TabFocus);
    new EnterKeyClick(this);
    // Connecting an empty std::function would throw on the first click, so an action without a
    // callback stays a button that does nothing.
    if (action.action)
        connect(this, &QAbstractButton::clicked, this, action.action);
}

// The height is top padding, icon, gap, label and bottom padding: 48 in all. paintEvent uses the
// same figures, with the icon at y = 6 and the label at 6 + 20 + 2 = 28, so change them together.
QSize SidebarFooterCell::sizeHint() const { return { 64, 6 + 20 + 2 + 14 + 6 }; }

void SidebarFooterCell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (underMouse()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(ShellPalette::white(0.10));
        painter.drawRoundedRect(QRectF(rect()), 8, 8);
    }
    paintFocusRing(painter, *this, QRectF(rect()), 8, ShellPalette::white(0.9));
    const QColor color = ShellPalette::white(0.85);
    // Centres the icon: a cell 64 wide puts it at x = 22.
    painter.drawPixmap(QPointF((width() - 20) / 2.0, 6), navIconPixmap(m_icon, color, 20));
    QFont small = font();
    small.setPixelSize(10);
    painter.setFont(small);
    painter.setPen(color);
    const QRect textBox(2, 28, width() - 4, 14);
    // Measured with the small font it is drawn in; the widget's own font would cut the label at
    // the wrong place.
    painter.drawText(textBox, Qt::AlignCenter, QFontMetrics(small).elidedText(text(), Qt::ElideRight, textBox.width()));
}

SidebarFooterActions::SidebarFooterActions(const QList<SidebarFooterAction>& actions, QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 0, 8, 0);
    row->setSpacing(4);
    // The equal stretch factor shares the width evenly between the cells.
    for (const SidebarFooterAction& action : actions)
        row->addWidget(new SidebarFooterCell(action, this), 1);
}

} // namespace oravela

#include "moc_sidebar_footer_actions.cpp"
