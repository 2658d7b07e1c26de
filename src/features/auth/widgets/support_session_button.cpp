/*
 * Draws a translucent white pill button entirely by hand. sizeHint() and paintEvent() both measure
 * with labelFont(), so the reserved space and the painted text agree.
 */
#include "features/auth/widgets/support_session_button.h"

#include "core/widgets/buttons/enter_key_click.h"
#include "core/widgets/foundation/focus_ring.h"

#include <QPainter>

namespace oravela {

SupportSessionButton::SupportSessionButton(const QString& text, QSize minimum, QWidget* parent)
    : QPushButton(text, parent)
    , m_minimum(minimum)
{
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    new EnterKeyClick(this);
}

// The widget's own font stays unchanged, so measuring must use this copy rather than
// fontMetrics().
QFont SupportSessionButton::labelFont() const
{
    QFont label = font();
    label.setPointSize(12);
    label.setWeight(QFont::DemiBold);
    return label;
}

QSize SupportSessionButton::sizeHint() const
{
    const QFontMetrics metrics(labelFont());
    return QSize(metrics.horizontalAdvance(text()) + 24, metrics.height() + 12).expandedTo(m_minimum);
}

void SupportSessionButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The order matters: disabled wins over pressed, and pressed over hover, since a pressed
    // button is usually under the mouse too.
    const qreal alpha = !isEnabled() ? 0.1 : isDown() ? 0.35 : underMouse() ? 0.28 : 0.2;
    // The visible pill is the label's height; the rest of the 48 px target stays transparent.
    const QFontMetrics metrics(labelFont());
    // With a 16 px font height in a 48 px button, the pill is 28 px high and starts at y = 10.
    const int pillHeight = std::min(height(), metrics.height() + 12);
    const QRectF pill(0, (height() - pillHeight) / 2.0, width(), pillHeight);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgbF(1, 1, 1, alpha));
    painter.drawRoundedRect(pill, 8, 8);
    paintFocusRing(painter, *this, pill, 8, Qt::white);
    painter.setFont(labelFont());
    painter.setPen(QColor::fromRgbF(1, 1, 1, isEnabled() ? 1.0 : 0.6));
    painter.drawText(rect(), Qt::AlignCenter, text());
}

} // namespace oravela

#include "moc_support_session_button.cpp"
