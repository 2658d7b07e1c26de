/*
 * Paints a card with a label, a value, an icon and an optional subtitle straight onto the widget,
 * without child widgets. Changes of text, mode or font drop the cached measures, which are rebuilt
 * when next asked for. Those measures feed the size hints and the rectangles from parts(), and
 * both painting and the tooltip use these rectangles. Sizes used for measuring and for drawing
 * therefore have to change together.
 */
#include "features/dashboard/widgets/dashboard_kpi_card.h"

#include "core/theme/app_colors.h"
#include "core/theme/pixel_font.h"
#include "core/widgets/foundation/icon_registry.h"

#include <QEvent>
#include <QHelpEvent>
#include <QLayout>
#include <QPainter>
#include <QTextLayout>
#include <QToolTip>

#include <algorithm>

namespace oravela {

namespace {

// The gap under the label, and above the subtitle (compact and not).
constexpr int labelGap = 4;
constexpr int subtitleGap = 4;
constexpr int compactSubtitleGap = 2;

// A line of text at its font, shrunk to `area`'s width when wider, centred on the area's middle as a label of that
// size draws it.
void paintFitted(QPainter& painter, const QRect& area, const QFont& font, const QString& text, const QColor& color)
{
    painter.save();
    painter.setClipRect(area);
    painter.translate(area.topLeft());
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font);
    painter.setPen(color);
    const QFontMetrics metrics(font);
    const int natural = metrics.horizontalAdvance(text);
    // Text is only ever shrunk: 200 pixels of text in a width of 150 gives 0.75, while 100 pixels
    // stay at 1. The test for 0 keeps an empty text from dividing by zero when the area has a
    // negative width.
    const double factor = natural <= area.width() || natural == 0 ? 1.0 : double(area.width()) / natural;
    // The origin moves to the left edge at mid-height before scaling, so the text shrinks towards
    // that point and stays centred.
    painter.translate(0, area.height() / 2.0);
    painter.scale(factor, factor);
    // Puts the baseline where the glyph box is centred on the origin: with ascent 12 and descent 4
    // it lies 4 below, and the box runs from -8 to 8.
    painter.drawText(QPointF(0, (metrics.ascent() - metrics.descent()) / 2.0), text);
    painter.restore();
}

QFont subtitleFontOf(const QFont& base, bool compact) { return pixelFont(base, compact ? 11 : 12, QFont::Medium); }

} // namespace

DashboardKpiCard::DashboardKpiCard(QString label, QString value, QString iconName, QWidget* parent)
    : AppSurfaceCard(parent)
    , m_label(std::move(label))
    , m_value(std::move(value))
    , m_iconName(std::move(iconName))
{
    setObjectName(QStringLiteral("kpiCard"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // The card holds no content: its empty layout must not set its sizes.
    layout()->setSizeConstraint(QLayout::SetNoConstraint);
    // The same paddings are written again in setCompact() and margins(); if they differ, the
    // painted parts no longer match the card's padding.
    setPadding(QMargins(16, 8, 16, 8));
    setAccessibleName(m_label + QStringLiteral(": ") + m_value);
    applyWidth();
}

void DashboardKpiCard::setSubtitle(const QString& subtitle)
{
    if (subtitle == m_subtitle)
        return;
    m_subtitle = subtitle;
    setAccessibleDescription(m_subtitle);
    remeasure();
}

void DashboardKpiCard::setIconColors(const QColor& color, const QColor& background)
{
    m_iconColor = color;
    m_iconBackground = background;
    // Colours have no part in the measures, so a repaint is enough.
    update();
}

void DashboardKpiCard::setCompact(bool compact)
{
    if (compact == m_compact)
        return;
    m_compact = compact;
    setPadding(compact ? QMargins(8, 8, 8, 8) : QMargins(16, 8, 16, 8));
    // The default width depends on the mode, so it has to be applied again even though m_width is
    // unchanged.
    applyWidth();
    remeasure();
}

void DashboardKpiCard::setCardWidth(int width)
{
    if (width == m_width)
        return;
    m_width = width;
    applyWidth();
}

void DashboardKpiCard::applyWidth()
{
    // Zero means the default of the mode, 200 or free when compact. A negative width also leaves
    // the card free: -1 becomes 0 here, while 240 stays 240.
    const int width = m_width != 0 ? std::max(0, m_width) : (m_compact ? 0 : 200);
    if (width > 0) {
        // The width is that of the visible card; the shadow is drawn within the widget and needs
        // its margins on top.
        setFixedWidth(width + shadowMargins.left() + shadowMargins.right());
    } else {
        // A fixed width sets both limits, so both must be lifted to let the layout choose again.
        setMinimumWidth(0);
        setMaximumWidth(QWIDGETSIZE_MAX);
    }
}

QMargins DashboardKpiCard::margins() const
{
    return (m_compact ? QMargins(8, 8, 8, 8) : QMargins(16, 8, 16, 8)) + shadowMargins;
}

// Has to equal the pixmap plus its padding on both sides in paintIcon(): 14 + 2 * 4 = 22 when
// compact, 18 + 2 * 8 = 34 otherwise.
int DashboardKpiCard::iconSide() const { return m_compact ? 22 : 34; }

int DashboardKpiCard::rowSpacing() const { return m_compact ? 4 : 8; }

int DashboardKpiCard::subtitleLines() const { return m_compact ? 2 : 1; }

void DashboardKpiCard::remeasure()
{
    // Dropped before the layout is told, so that the next size hint is worked out from the new
    // state.
    m_measures.reset();
    updateGeometry();
    update();
}

// Computes fonts, heights and both hints on first use and keeps them. The reference holds until
// remeasure() clears the cache.
const DashboardKpiCard::Measures& DashboardKpiCard::measures() const
{
    if (m_measures)
        return *m_measures;
    Measures m;
    m.label = pixelFont(font(), m_compact ? 11 : 12, QFont::Medium);
    m.value = pixelFont(font(), m_compact ? 22 : 28, QFont::Bold);
    m.value.setLetterSpacing(QFont::AbsoluteSpacing, m_compact ? -0.25 : -0.5);
    m.subtitle = subtitleFontOf(font(), m_compact);
    const QFontMetrics label(m.label);
    const QFontMetrics value(m.value);
    const QFontMetrics subtitle(m.subtitle);
    m.labelHeight = label.height();
    m.valueHeight = value.height();
    // Compact mode reserves two lines even for a subtitle that fits on one, so the height doesn't
    // depend on the wrapping.
    m.subtitleHeight = subtitle.height() * subtitleLines();
    // With a label of 15, a value of 34, an icon of 34 and a subtitle of 15, the content is 15 + 4
    // + 34 = 53, then 4 + 15 more, 72 in all.
    int content = m.labelHeight + labelGap + std::max(m.valueHeight, iconSide());
    int width = std::max(
        label.horizontalAdvance(m_label) + 1, value.horizontalAdvance(m_value) + 1 + rowSpacing() + iconSide());
    // Label and value are left out of the minimum, because paintFitted() shrinks them to whatever
    // width there is.
    int minimumWidth = rowSpacing() + iconSide();
    if (!m_subtitle.isEmpty()) {
        content += (m_compact ? compactSubtitleGap : subtitleGap) + m.subtitleHeight;
        const int advance = subtitle.horizontalAdvance(m_subtitle);
        width = std::max(width, advance + 1);
        // A subtitle can be elided, so it asks for three ellipses at most: with an advance of 200
        // and an ellipsis of 10 it asks for 30, which exceeds the compact 4 + 22 but not the
        // normal 8 + 34.
        minimumWidth = std::max(minimumWidth, std::min(advance, subtitle.horizontalAdvance(u'…') * 3));
    }
    const QMargins around = margins();
    const QSize frame(around.left() + around.right(), around.top() + around.bottom());
    m.hint = QSize(width, content) + frame;
    m.minimumHint = QSize(minimumWidth, content) + frame;
    m_measures = std::move(m);
    return *m_measures;
}

int DashboardKpiCard::contentHeight() const
{
    const QMargins around = margins();
    return measures().hint.height() - around.top() - around.bottom();
}

QSize DashboardKpiCard::sizeHint() const { return measures().hint; }

QSize DashboardKpiCard::minimumSizeHint() const { return measures().minimumHint; }

// The parts as the card's layouts placed its labels: in a card taller than its column, the column's layout spreads
// the spare height evenly above, between and below its label, its row and its subtitle; the value takes the row's
// width beside the icon, each centred in the row's height.
DashboardKpiCard::Parts DashboardKpiCard::parts() const
{
    const Measures& m = measures();
    const QRect inner = rect().marginsRemoved(margins());
    const int labelHeight = m.labelHeight;
    const int valueHeight = m.valueHeight;
    const int side = iconSide();
    const int row = std::max(valueHeight, side);
    const int texts = m_subtitle.isEmpty() ? 2 : 3;
    // Two texts have three gaps, three have four: an inner height of 100 over a content of 72
    // gives 28 / 4 = 7 each. The division's remainder stays at the bottom, and a card too short
    // gets no gaps.
    const int spare = std::max(0, inner.height() - contentHeight()) / (texts + 1);
    Parts at;
    at.label = QRect(inner.left(), inner.top() + spare, inner.width(), labelHeight);
    // QRect::bottom() is the last row inside the rectangle, so 1 is added to reach the row below
    // it.
    const int rowTop = at.label.bottom() + 1 + spare + labelGap;
    const int valueWidth = std::max(0, inner.width() - rowSpacing() - side);
    at.value = QRect(inner.left(), rowTop + (row - valueHeight) / 2, valueWidth, valueHeight);
    at.icon = QRect(inner.left() + inner.width() - side, rowTop + (row - side) / 2, side, side);
    if (!m_subtitle.isEmpty()) {
        const int lines = QFontMetrics(subtitleFontOf(font(), m_compact)).height() * subtitleLines();
        at.subtitle = QRect(
            inner.left(), rowTop + row + spare + (m_compact ? compactSubtitleGap : subtitleGap), inner.width(), lines);
    }
    return at;
}

QStringList DashboardKpiCard::subtitleLinesAt(int width) const
{
    const QFont& font = measures().subtitle;
    const QFontMetrics metrics(font);
    if (subtitleLines() == 1)
        return { metrics.elidedText(m_subtitle, Qt::ElideRight, width) };
    QTextLayout layout(m_subtitle, font);
    layout.beginLayout();
    QStringList lines;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        // The last allowed line takes all the remaining text, not just what the layout fitted, so
        // that eliding shows whether something was left out.
        if (lines.size() == subtitleLines() - 1) {
            lines.append(metrics.elidedText(m_subtitle.mid(line.textStart()), Qt::ElideRight, width));
            break;
        }
        lines.append(m_subtitle.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines;
}

bool DashboardKpiCard::subtitleCut() const
{
    if (m_subtitle.isEmpty())
        return false;
    const QStringList lines = subtitleLinesAt(parts().subtitle.width());
    // The cut is recognised by the ellipsis that eliding adds. A subtitle that itself ends in one
    // counts as uncut.
    return !lines.isEmpty() && lines.last().endsWith(u'…') && !m_subtitle.endsWith(u'…');
}

void DashboardKpiCard::changeEvent(QEvent* event)
{
    AppSurfaceCard::changeEvent(event);
    // The cached fonts are derived from font(), so they and the sizes are stale after a change.
    if (event->type() == QEvent::FontChange)
        remeasure();
}

bool DashboardKpiCard::event(QEvent* event)
{
    // A cut subtitle shows in full over its own lines, as its label did.
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QRect area = parts().subtitle;
        // The position is tested first, which spares breaking the subtitle into lines when the
        // pointer is elsewhere. Without a subtitle the area is empty and the tip is hidden.
        if (area.contains(help->pos()) && subtitleCut())
            QToolTip::showText(help->globalPos(), m_subtitle, this, area);
        else
            QToolTip::hideText();
        return true;
    }
    return AppSurfaceCard::event(event);
}

void DashboardKpiCard::paintEvent(QPaintEvent* event)
{
    // The base class paints first, so that the texts and the icon lie on top of its surface.
    AppSurfaceCard::paintEvent(event);
    const AppColorsExt& colors = appColors();
    const Parts at = parts();
    QPainter painter(this);
    paintFitted(painter, at.label, measures().label, m_label, colors.inkMuted);
    paintFitted(painter, at.value, measures().value, m_value, colors.ink);
    paintIcon(painter, at.icon);
    if (!m_subtitle.isEmpty())
        paintSubtitle(painter, at.subtitle);
}

void DashboardKpiCard::paintIcon(QPainter& painter, const QRect& area) const
{
    const AppColorsExt& colors = appColors();
    const int size = m_compact ? 14 : 18;
    const int padding = m_compact ? 4 : 8;
    const double radius = m_compact ? 8 : 12;
    painter.save();
    painter.translate(area.topLeft());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_iconBackground.isValid() ? m_iconBackground : colors.sage50);
    painter.drawRoundedRect(QRectF(0, 0, area.width(), area.height()), radius, radius);
    painter.drawPixmap(QRect(padding, padding, size, size),
        iconPixmap(m_iconName, m_iconColor.isValid() ? m_iconColor : colors.sage800, size));
    painter.restore();
}

void DashboardKpiCard::paintSubtitle(QPainter& painter, const QRect& area) const
{
    const QFont& font = measures().subtitle;
    painter.save();
    painter.setClipRect(area);
    painter.setFont(font);
    painter.setPen(appColors().inkMuted);
    const QStringList lines = subtitleLinesAt(area.width());
    const int lineHeight = QFontMetrics(font).height();
    for (int i = 0; i < lines.size(); ++i) {
        // A single line is centred in the whole area; compact lines are stacked, so with a line
        // height of 14 they start at 0 and 14 and fill the 28 reserved by measures().
        const QRect line
            = subtitleLines() == 1 ? area : QRect(area.left(), area.top() + i * lineHeight, area.width(), lineHeight);
        painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, lines.at(i));
    }
    painter.restore();
}

} // namespace oravela

#include "moc_dashboard_kpi_card.cpp"
