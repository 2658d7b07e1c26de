/*
 * Draws a coloured vertical tab with an arrow and an upward-reading label. The label sets the
 * fixed height, and the open flag picks the arrow and the wording of the tooltip and accessible
 * name.
 */
#include "features/medical_records/widgets/record_side_handle.h"

#include "core/widgets/foundation/icon_registry.h"

#include <QPainter>
#include <QPainterPath>

namespace oravela {

RecordSideHandle::RecordSideHandle(const QString& key, const QString& label, const QColor& color, QWidget* parent)
    : QAbstractButton(parent)
    , m_label(label)
    , m_color(color)
{
    setObjectName(QStringLiteral("side-handle-") + key);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    // sizeHint() measures m_label, which the initializer list has already set.
    setFixedSize(sizeHint());
    setOpen(false);
}

void RecordSideHandle::setOpen(bool open)
{
    m_open = open;
    const QString tip = (open ? QStringLiteral("Recolher ") : QStringLiteral("Abrir ")) + m_label;
    setToolTip(tip);
    setAccessibleName(tip);
    update();
}

QSize RecordSideHandle::sizeHint() const
{
    QFont font = this->font();
    font.setPixelSize(12);
    font.setWeight(QFont::DemiBold);
    // Must use the same font as paintEvent(). A label 40 wide gives a height of 84, of which the
    // text box there gets 84 - 36 = 48.
    return { railWidth, QFontMetrics(font).horizontalAdvance(m_label) + 44 };
}

void RecordSideHandle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // The shape runs 8 past the right edge, where it is clipped, so just the left corners look
    // round.
    shape.addRoundedRect(QRectF(rect()).adjusted(0, 0, 8, 0), 8, 8);
    painter.fillPath(shape, hasFocus() || isDown() ? m_color.darker(115) : m_color);
    const int icon = 16;
    painter.drawPixmap((width() - icon) / 2, 8,
        iconPixmap(m_open ? u"keyboard_double_arrow_right" : u"keyboard_double_arrow_left", Qt::white, icon));
    QFont font = painter.font();
    font.setPixelSize(12);
    font.setWeight(QFont::DemiBold);
    painter.setFont(font);
    painter.setPen(Qt::white);
    // Three quarter turns: the label reads from the bottom up.
    painter.translate(width() / 2.0, height() - 6);
    // From here x runs upwards from 6 above the bottom edge; the text box ends 30 below the top,
    // clear of the icon, which ends at 24.
    painter.rotate(270);
    painter.drawText(QRectF(0, -10, height() - 36, 20), Qt::AlignLeft | Qt::AlignVCenter, m_label);
}

} // namespace oravela

#include "moc_record_side_handle.cpp"
