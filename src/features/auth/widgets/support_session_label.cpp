/*
 * Paints one line of white text that shrinks with its layout. The full text sets the preferred
 * width, three ellipses set the minimum, and painting elides to the actual width.
 */
#include "features/auth/widgets/support_session_label.h"

#include <QPainter>

namespace oravela {

SupportSessionLabel::SupportSessionLabel(const QString& text, qreal pointSize, QWidget* parent)
    : QWidget(parent)
    , m_text(text)
{
    QFont labelFont = font();
    labelFont.setPointSizeF(pointSize);
    labelFont.setWeight(QFont::Medium);
    setFont(labelFont);
    // Assistive tools get the full text even when the painted one is cut.
    setAccessibleName(text);
}

QSize SupportSessionLabel::sizeHint() const
{
    // The 2 spare pixels keep rounding from eliding text that fits.
    return { fontMetrics().horizontalAdvance(m_text) + 2, fontMetrics().height() };
}

QSize SupportSessionLabel::minimumSizeHint() const
{
    return { fontMetrics().horizontalAdvance(QStringLiteral("…")) * 3, fontMetrics().height() };
}

void SupportSessionLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(Qt::white);
    painter.drawText(
        rect(), Qt::AlignVCenter | Qt::AlignLeft, fontMetrics().elidedText(m_text, Qt::ElideRight, width()));
}

} // namespace oravela

#include "moc_support_session_label.cpp"
