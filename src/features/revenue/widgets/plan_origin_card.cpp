/*
 * Draws a checkable two-line card entirely by hand on top of QAbstractButton, which supplies the
 * click, focus and checked state that paintEvent() reads. The title is the button's own text; the
 * second line is kept apart.
 */
#include "features/revenue/widgets/plan_origin_card.h"

#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/widgets/foundation/kit_colors.h"

#include <QPainter>

namespace oravela {

PlanOriginCard::PlanOriginCard(const QString& title, const QString& line, QWidget* parent)
    : QAbstractButton(parent)
    , m_line(line)
{
    setObjectName(QStringLiteral("planOriginCard"));
    setText(title);
    setCheckable(true);
    // Checking one card does not uncheck its sibling; keeping a single choice is left to whoever
    // owns the cards.
    setAutoExclusive(false);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// Two text lines, a gap of 4 and 16 above and below: a font 15 pixels high gives 66.
QSize PlanOriginCard::sizeHint() const { return { 200, 16 + fontMetrics().height() * 2 + 4 + 16 }; }

void PlanOriginCard::paintEvent(QPaintEvent*)
{
    const AppColorsExt& colors = appColors();
    const QColor primary = currentAccent().primary;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(isChecked() ? primary : (hasFocus() ? colors.sage300 : colors.border), isChecked() ? 2 : 1));
    painter.setBrush(isChecked() ? withOpacity(primary, 0.06) : colors.surface);
    // The outline is centred on its path, so the inset of 1 keeps the 2-pixel checked border
    // inside the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 10, 10);
    const QRect inner = rect().adjusted(16, 12, -16, -12);
    QFont title = font();
    title.setBold(true);
    painter.setFont(title);
    painter.setPen(isEnabled() ? colors.ink : colors.inkMuted);
    const int lineHeight = QFontMetrics(title).height();
    painter.drawText(QRect(inner.left(), inner.top(), inner.width(), lineHeight), Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetrics(title).elidedText(text(), Qt::ElideRight, inner.width()));
    painter.setFont(font());
    painter.setPen(colors.inkMuted);
    painter.drawText(QRect(inner.left(), inner.top() + lineHeight + 4, inner.width(), fontMetrics().height()),
        Qt::AlignLeft | Qt::AlignVCenter, fontMetrics().elidedText(m_line, Qt::ElideRight, inner.width()));
}

} // namespace oravela

#include "moc_plan_origin_card.cpp"
