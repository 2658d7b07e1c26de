/*
 * Draws a clickable column title, followed by an arrow while its column is the sorting one. The
 * size hint and the eliding both build on textWidth and arrowRoom, so a label given its hinted
 * width shows its whole title. setSort only stores the state and asks for a new layout and
 * repaint; it sorts nothing.
 */
#include "core/widgets/data/sortable_header_label.h"

#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/foundation/focus_ring.h"
#include "core/widgets/foundation/kit_colors.h"

#include <QPainter>
#include <QtMath>

namespace oravela {

SortableHeaderLabel::SortableHeaderLabel(const QString& label, QWidget* parent)
    : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("sortableHeaderLabel"));
    setText(label);
    setCursor(Qt::PointingHandCursor);
    QFont bold = font();
    bold.setWeight(QFont::DemiBold);
    setFont(bold);
}

void SortableHeaderLabel::setSort(bool active, bool ascending)
{
    m_active = active;
    m_ascending = ascending;
    // Turning active adds the arrow's room to the size hint, so the layout has to ask for it
    // again.
    updateGeometry();
    update();
}

// A 2 px gap and the 14 px arrow.
int SortableHeaderLabel::arrowRoom() const { return m_active ? 2 + 14 : 0; }

// The text's exact width rounded up: a whole-pixel advance can be a fraction short of what eliding measures.
int SortableHeaderLabel::textWidth() const { return qCeil(QFontMetricsF(font()).horizontalAdvance(text())); }

// The 4 is the 2 px margin at each side, which shownText takes off again. A text 50.3 px wide
// counts as 51, so an active label hints 51 + 16 + 4 = 71, and at that width the room is 51 again.
QSize SortableHeaderLabel::sizeHint() const { return { textWidth() + arrowRoom() + 4, fontMetrics().height() + 6 }; }

QString SortableHeaderLabel::shownText() const
{
    const int room = width() - 4 - arrowRoom();
    return room >= textWidth() ? text() : fontMetrics().elidedText(text(), Qt::ElideRight, room);
}

void SortableHeaderLabel::paintEvent(QPaintEvent*)
{
    const AppColorsExt& colors = appColors();
    QPainter painter(this);
    if (isDown()) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colors.sage50);
        painter.drawRoundedRect(QRectF(rect()), 3, 3);
    }
    const QRect textRect = rect().adjusted(2, 0, -2 - arrowRoom(), 0);
    painter.setPen(colors.inkSoft);
    const QString shown = shownText();
    painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextDontClip, shown);
    if (m_active) {
        // The arrow follows the text as drawn, elided or not, rather than standing at the label's
        // right edge.
        const int x = textRect.left() + fontMetrics().horizontalAdvance(shown) + 2;
        painter.drawPixmap(QRect(x, (height() - 14) / 2, 14, 14),
            appIconPixmap(m_ascending ? AppIconKind::arrowUp : AppIconKind::arrowDown, colors.inkSoft, 14));
    }
    paintFocusRing(painter, *this, QRectF(rect()), 3, currentAccent().focus);
}

} // namespace oravela

#include "moc_sortable_header_label.cpp"
