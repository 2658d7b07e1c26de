/*
 * Paints a sidebar entry by hand on top of a plain button, which supplies clicks, hover and focus.
 * Selection is set from outside and only changes the painting; a click does not select the tile by
 * itself.
 */
#include "features/home/nav_tile.h"

#include "core/widgets/buttons/enter_key_click.h"
#include "core/widgets/foundation/focus_ring.h"
#include "features/home/nav_icon_painter.h"
#include "features/home/shell_palette.h"

#include <QPainter>

namespace oravela {

NavTile::NavTile(const AppNavItem& item, bool selected, QWidget* parent)
    : QAbstractButton(parent)
    , m_item(item)
    , m_selected(selected)
{
    setText(item.label);
    setAccessibleName(item.label);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover); // repaints on hover changes
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Reached with Tab only: a click navigates and needs no focus ring left behind.
    setFocusPolicy(Qt::TabFocus);
    new EnterKeyClick(this);
}

void NavTile::setSelected(bool selected)
{
    m_selected = selected;
    update();
}

// The width is only a wish, as the policy lets it expand; the height of 44 is fixed.
QSize NavTile::sizeHint() const { return { 200, 44 }; }

void NavTile::paintEvent(QPaintEvent*)
{
    const ShellPalette palette = ShellPalette::current();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Two pixels off the top and bottom leave a gap of 4 between the boxes of adjoining tiles.
    const QRectF box = QRectF(rect()).adjusted(0, 2, 0, -2);
    if (m_selected || underMouse()) {
        QColor fill = palette.accent;
        // Hovering uses the same accent, but faint, so it is not mistaken for the selected tile.
        if (!m_selected)
            fill.setAlphaF(0.35f);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(box, 8, 8);
    }
    paintFocusRing(painter, *this, box, 8, ShellPalette::white(0.9));
    const QColor iconColor = m_selected ? QColor(Qt::white) : ShellPalette::white(0.85);
    const QColor textColor = m_selected ? QColor(Qt::white) : ShellPalette::white(0.9);
    // Centres the 20-pixel icon: at height 44 the box's middle is 22, so the icon starts at 12.
    painter.drawPixmap(QPointF(14, box.center().y() - 10), navIconPixmap(m_item.icon, iconColor, 20));
    QFont labelFont = font();
    labelFont.setWeight(m_selected ? QFont::DemiBold : QFont::Medium);
    painter.setFont(labelFont);
    painter.setPen(textColor);
    // At a width of 200 the label gets 200 - 48 - 8 = 144 pixels before it is cut with an
    // ellipsis.
    const QRectF textBox = box.adjusted(48, 0, -8, 0);
    painter.drawText(textBox, Qt::AlignVCenter | Qt::AlignLeft,
        fontMetrics().elidedText(m_item.label, Qt::ElideRight, int(textBox.width())));
}

} // namespace oravela

#include "moc_nav_tile.cpp"
