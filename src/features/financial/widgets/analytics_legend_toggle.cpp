/*
 * Draws one legend entry by hand as a mark, a name and an optional trailing text, in a row.
 * sizeHint() adds up the same paddings, gaps and font widths that paintEvent() steps through, so a
 * change to one needs the same change in the other, or the text gets cut off or leaves a gap.
 */
#include "features/financial/widgets/analytics_legend_toggle.h"

#include "core/theme/app_colors.h"

#include <QFontMetrics>
#include <QPainter>

namespace oravela {

namespace {

// Counted on the left and on the right, while endPadding is counted above and below.
constexpr int sidePadding = 4;
constexpr int endPadding = 2;
// After a box alone, and after a line's dot.
constexpr int markGap = 4;
constexpr int dotGap = 6;
constexpr int trailingGap = 5;

} // namespace

AnalyticsLegendToggle::AnalyticsLegendToggle(const QString& name, Look look, QWidget* parent)
    : QPushButton(name, parent)
    , m_look(std::move(look))
{
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
    // Hover tracking repaints the button when the mouse enters or leaves, which the pill needs
    // because paintEvent() decides on it from underMouse().
    setAttribute(Qt::WA_Hover);
    // The application's sheet gives buttons a height and padding of their own; this one draws itself.
    setStyleSheet(QStringLiteral("QPushButton { min-height: 0px; min-width: 0px; padding: 0px; border: none; }"));
}

QFont AnalyticsLegendToggle::nameFont() const
{
    // The medium label size: 12 px, medium weight (a group's name bold).
    QFont shown = font();
    shown.setPixelSize(12);
    shown.setWeight(m_look.strong ? QFont::Bold : QFont::Medium);
    return shown;
}

QFont AnalyticsLegendToggle::trailingFont() const
{
    QFont shown = nameFont();
    shown.setWeight(QFont::Bold);
    return shown;
}

QSize AnalyticsLegendToggle::sizeHint() const
{
    // The size is in device-independent pixels, so a 32-pixel mark with a ratio of 2 counts as 16.
    const QSize mark = m_look.mark.deviceIndependentSize().toSize();
    // A mark wider than tall is taken to hold a dot beside its box and gets the larger gap. A 16
    // by 16 mark with a name 40 wide gives 4 + 16 + 4 + 40 + 4 = 68; a 30 by 16 mark gives 4 + 30
    // + 6 + 40 + 4 = 84.
    const bool withDot = mark.width() > mark.height();
    int width = sidePadding + mark.width() + (withDot ? dotGap : markGap)
        + QFontMetrics(nameFont()).horizontalAdvance(text());
    if (m_look.trailing)
        width += trailingGap + QFontMetrics(trailingFont()).horizontalAdvance(*m_look.trailing);
    const int height = std::max(mark.height(), QFontMetrics(nameFont()).height()) + 2 * endPadding;
    return { width + sidePadding, height };
}

void AnalyticsLegendToggle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (underMouse() || isDown()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(appColors().sage50);
        // A radius of half the height makes both ends full half circles.
        painter.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    }
    const QSize mark = m_look.mark.deviceIndependentSize().toSize();
    const bool withDot = mark.width() > mark.height();
    int x = sidePadding;
    painter.drawPixmap(QPoint(x, (height() - mark.height()) / 2), m_look.mark);
    x += mark.width() + (withDot ? dotGap : markGap);
    painter.setPen(m_look.color);
    painter.setFont(nameFont());
    const QRect line(x, 0, width() - x, height());
    painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, text());
    if (!m_look.trailing)
        return;
    // The name is measured in its own font, not the bold trailing one, to find where it ends.
    x += QFontMetrics(nameFont()).horizontalAdvance(text()) + trailingGap;
    painter.setFont(trailingFont());
    painter.drawText(QRect(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter, *m_look.trailing);
}

} // namespace oravela

#include "moc_analytics_legend_toggle.cpp"
