/*
 * Draws a segment in layers: an optional pill fill, a pressed tint, the icon and label, then the
 * focus ring. Selection and fill are separate flags: selection sets the colour of icon and text,
 * the fill is the pill behind them, so a selected segment can leave its background to a highlight
 * drawn beneath it. Setters that alter the width also notify the layout; those for selection and
 * fill just repaint.
 */
#include "core/widgets/navigation/segment_button.h"

#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/widgets/foundation/focus_ring.h"
#include "core/widgets/foundation/kit_colors.h"

#include <QPainter>

#include <algorithm>

namespace oravela {

namespace {
constexpr int kSegmentIcon = 16;
}

// Shared with the track, so a segment that fills itself matches the sliding highlight.
QColor segmentHighlightColor(bool dark) { return dark ? QColor::fromRgba(0xFFB8884D) : appColors().surface; }

SegmentButton::SegmentButton(const QString& label, std::optional<AppIconKind> icon, bool dark, QWidget* parent)
    : QAbstractButton(parent)
    , m_icon(icon)
    , m_dark(dark)
{
    setObjectName(QStringLiteral("appSegment"));
    setText(label);
    QFont bold = font();
    bold.setPixelSize(13);
    bold.setWeight(QFont::Bold);
    setFont(bold);
    setCursor(Qt::PointingHandCursor);
}

void SegmentButton::setSelected(bool selected)
{
    m_selected = selected;
    update();
}

void SegmentButton::setFilled(bool filled)
{
    m_filled = filled;
    update();
}

// Gaining or losing the icon changes the width hint, so the layout is told too; an unchanged icon
// costs neither a relayout nor a repaint.
void SegmentButton::setIconKind(std::optional<AppIconKind> icon)
{
    if (icon == m_icon)
        return;
    m_icon = icon;
    updateGeometry();
    update();
}

void SegmentButton::setInteractive(bool interactive)
{
    m_interactive = interactive;
    setCursor(interactive ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // A segment that does nothing is no stop of the Tab chain.
    setFocusPolicy(interactive ? Qt::StrongFocus : Qt::NoFocus);
}

void SegmentButton::setDense(bool dense)
{
    if (dense == m_dense)
        return;
    m_dense = dense;
    updateGeometry();
    update();
}

int SegmentButton::side() const { return m_dense ? 10 : 16; }

QSize SegmentButton::sizeHint() const
{
    // The icon brings a 6 px gap with it. A 60 px label with an icon asks for 16 + 22 + 60 + 16 =
    // 114 px, or 102 px when dense.
    const int icon = m_icon ? kSegmentIcon + 6 : 0;
    return { side() + icon + fontMetrics().horizontalAdvance(text()) + side(),
        8 + std::max(kSegmentIcon, fontMetrics().height()) + 8 };
}

void SegmentButton::paintEvent(QPaintEvent*)
{
    const AppColorsExt& colors = appColors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half the pill's height as radius gives fully round ends: a 32 px high button has a 31 px
    // pill and a radius of 15.5.
    const QRectF pill = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (m_filled) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(segmentHighlightColor(m_dark));
        painter.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);
    }
    if (m_interactive && isDown()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(withOpacity(m_dark ? QColor(Qt::white) : colors.ink, 0.08));
        painter.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);
    }
    QColor foreground = m_selected ? (m_dark ? QColor(Qt::white) : colors.sage800)
                                   : (m_dark ? withOpacity(Qt::white, 0.7) : colors.inkMuted);
    // A segment given more room than it needs (a full-width bar) keeps its content centred.
    int x = side() + std::max(0, (width() - sizeHint().width()) / 2);
    // At 134 px wide with a 114 px hint the content starts at 16 + 10 = 26.
    if (m_icon) {
        painter.drawPixmap(QRect(x, (height() - kSegmentIcon) / 2, kSegmentIcon, kSegmentIcon),
            appIconPixmap(*m_icon, foreground, kSegmentIcon));
        x += kSegmentIcon + 6;
    }
    painter.setPen(foreground);
    painter.drawText(QRect(x, 0, width() - x - side(), height()), Qt::AlignVCenter | Qt::AlignLeft, text());
    if (m_interactive)
        paintFocusRing(painter, *this, pill, pill.height() / 2, currentAccent().focus);
}

} // namespace oravela

#include "moc_segment_button.cpp"
