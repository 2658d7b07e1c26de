/*
 * Draws a card with a label, a large value, an icon and an optional subtitle directly, without
 * child widgets for them. measures() derives fonts, shaped texts and size hints once and caches
 * them; the hints, parts() and painting all read that cache. A change to a text, the font or the
 * compactness must therefore go through remeasure(), while colours and the icon name need only a
 * repaint. Compactness comes from the card's own flag or a surrounding scope, and m_shownCompact
 * holds the state last applied, which the sizes follow.
 */
#include "core/widgets/data/kpi_card.h"

#include "core/theme/app_colors.h"
#include "core/theme/pixel_font.h"
#include "core/widgets/data/kpi_compact_scope.h"
#include "core/widgets/data/one_line_text.h"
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

// The gap under the label.
constexpr int labelGap = 4;

// A line of text shrunk to `area`'s width when wider (`natural` is its advance), its baseline `baseline` below the
// area's middle.
void paintFitted(QPainter& painter, const QRect& area, const QFont& font, const QString& text, int natural,
    double baseline, const QTextLayout* shaped, const QColor& color)
{
    // The origin moves to the middle of the area's left edge before scaling, so shrunk text stays
    // at the left and vertically centred.
    painter.save();
    painter.setClipRect(area);
    painter.translate(area.topLeft());
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font);
    painter.setPen(color);
    // Text is never enlarged, and an advance of zero never becomes a divisor. Text 300 wide in an
    // area of 200 is drawn at two thirds of its size.
    const double factor = natural <= area.width() || natural == 0 ? 1.0 : double(area.width()) / natural;
    painter.translate(0, area.height() / 2.0);
    painter.scale(factor, factor);
    // A text layout is placed by its top and drawText() by its baseline; subtracting the ascent
    // puts both on the same baseline.
    if (shaped)
        shaped->draw(&painter, QPointF(0, baseline - shaped->lineAt(0).ascent()));
    else
        painter.drawText(QPointF(0, baseline), text);
    painter.restore();
}

// An invalid colour stands for "not chosen" and takes the theme's.
QColor orTheme(const QColor& chosen, const QColor& theme) { return chosen.isValid() ? chosen : theme; }

// The distance from the middle down to the baseline that centres the font's height: with ascent 20
// and descent 6 it is 7, so the text reaches 13 above and 13 below.
double centredBaseline(const QFontMetrics& metrics) { return (metrics.ascent() - metrics.descent()) / 2.0; }

} // namespace

KpiCard::ShapedText KpiCard::shape(const QString& text, const QFont& font)
{
    ShapedText shaped;
    // The layout stays null for such text, and callers then measure with font metrics and draw
    // with drawText().
    if (text.isEmpty() || needsFullTextLayout(text))
        return shaped;
    // The line refers into its layout, so the two are kept together; on the heap the layout keeps
    // its address when the struct is moved.
    shaped.layout = std::make_unique<QTextLayout>(text, font);
    shaped.line = layOutOneLine(*shaped.layout);
    return shaped;
}

int KpiCard::advanceOf(const ShapedText& shaped, const QFontMetrics& metrics, const QString& text)
{
    // Takes the width from the same shaped line that is painted, so the shrink factor fits what is
    // drawn.
    return shaped.layout ? qRound(shaped.line.horizontalAdvance()) : metrics.horizontalAdvance(text);
}

KpiCard::KpiCard(const QString& label, const QString& value, AppIconKind icon, QWidget* parent)
    : AppSurfaceCard(parent)
    , m_label(label)
    , m_value(value)
    , m_icon(icon)
{
    setObjectName(QStringLiteral("kpiCard"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Its figure is what the card is for: the floating pills and buttons keep off it as off a control.
    setProperty("floatingObstacle", true);
    // The card holds no content: its empty layout must not set its sizes.
    layout()->setSizeConstraint(QLayout::SetNoConstraint);
    tellAccessibleText();
    // Needed for a regular card too, as it also sets the first padding and width.
    showCompactness();
}

void KpiCard::setLabel(const QString& label)
{
    if (label == m_label)
        return;
    m_label = label;
    tellAccessibleText();
    // The label takes part in the size hint, so the layout has to hear of the change as well as
    // the screen.
    remeasure();
}

void KpiCard::setValue(const QString& value)
{
    if (value == m_value)
        return;
    m_value = value;
    tellAccessibleText();
    remeasure();
}

void KpiCard::setSubtitle(const QString& subtitle)
{
    if (subtitle == m_subtitle)
        return;
    m_subtitle = subtitle;
    tellAccessibleText();
    remeasure();
}

void KpiCard::setLook(const Look& look)
{
    // The look is read only for colours while painting, so the cached measures stay valid.
    m_look = look;
    update();
}

void KpiCard::setIconName(const QString& name)
{
    if (name == m_iconName)
        return;
    // The icon's box depends on compactness alone, so no size changes. An empty name brings back
    // the icon given to the constructor.
    m_iconName = name;
    update();
}

void KpiCard::setCompact(bool compact)
{
    if (compact == m_compact)
        return;
    m_compact = compact;
    // Even when a scope already made it compact: only a card compact by its own flag gives its subtitle a
    // second line.
    showCompactness();
}

void KpiCard::setCardWidth(int width)
{
    if (width == m_width)
        return;
    m_width = width;
    applyWidth();
}

bool KpiCard::isCompact() const { return m_compact || KpiCompactScope::of(this); }

void KpiCard::tellAccessibleText()
{
    setAccessibleName(m_label + QStringLiteral(": ") + m_value);
    setAccessibleDescription(m_subtitle);
}

void KpiCard::showCompactness()
{
    // Set first, because the width and all the sizes computed after it read this flag.
    m_shownCompact = isCompact();
    setPadding(m_shownCompact ? QMargins(8, 8, 8, 8) : QMargins(16, 8, 16, 8));
    applyWidth();
    remeasure();
}

void KpiCard::applyWidth()
{
    // Zero means the default, 200 for a regular card and free for a compact one; a negative width
    // frees a regular card too. A width of 320 counts the card without its shadow, which is added
    // below.
    const int width = m_width != 0 ? std::max(0, m_width) : (m_shownCompact ? 0 : 200);
    if (width > 0) {
        setFixedWidth(width + shadowMargins.left() + shadowMargins.right());
    } else {
        // A fixed width sets both the minimum and the maximum, so both must be released.
        setMinimumWidth(0);
        setMaximumWidth(QWIDGETSIZE_MAX);
    }
}

void KpiCard::remeasure()
{
    // Drops the shaped subtitle lines too, and ends the life of any reference measures() has
    // returned.
    m_measures.reset();
    updateGeometry();
    update();
}

QMargins KpiCard::margins() const
{
    // The padding here has to match the one showCompactness() sets; the shadow's room is added to
    // it.
    return (m_shownCompact ? QMargins(8, 8, 8, 8) : QMargins(16, 8, 16, 8)) + shadowMargins;
}

int KpiCard::iconSide() const { return m_shownCompact ? 22 : 34; }

int KpiCard::rowSpacing() const { return m_shownCompact ? 4 : 8; }

int KpiCard::subtitleGap() const { return m_shownCompact ? 2 : 4; }

int KpiCard::subtitleLines() const { return m_compact ? 2 : 1; }

const KpiCard::Measures& KpiCard::measures() const
{
    // The reference stays good until remeasure() runs.
    if (m_measures)
        return *m_measures;
    Measures m;
    m.label = pixelFont(font(), m_shownCompact ? 11 : 12, QFont::Medium);
    m.value = pixelFont(font(), m_shownCompact ? 22 : 28, QFont::Bold);
    // Set before the metrics are built, so the measured advance includes the tighter spacing.
    m.value.setLetterSpacing(QFont::AbsoluteSpacing, m_shownCompact ? -0.25 : -0.5);
    m.subtitle = pixelFont(font(), m_shownCompact ? 11 : 12, QFont::Medium);
    const QFontMetrics label(m.label);
    const QFontMetrics value(m.value);
    const QFontMetrics subtitle(m.subtitle);
    m.labelHeight = label.height();
    m.valueHeight = value.height();
    m.subtitleLineHeight = subtitle.height();
    m.labelText = shape(m_label, m.label);
    m.valueText = shape(m_value, m.value);
    m.labelAdvance = advanceOf(m.labelText, label, m_label);
    m.valueAdvance = advanceOf(m.valueText, value, m_value);
    m.labelBaseline = centredBaseline(label);
    m.valueBaseline = centredBaseline(value);
    // The value's row is as high as the taller of figure and icon. In a regular card with a label
    // 15 high and a value 30 high, this gives 15 + 4 + 34 = 53.
    m.contentHeight = m.labelHeight + labelGap + std::max(m.valueHeight, iconSide());
    // The extra pixel leaves the texts slightly more room than their advance at the hinted width,
    // so paintFitted() draws them at full size.
    int width = std::max(m.labelAdvance + 1, m.valueAdvance + 1 + rowSpacing() + iconSide());
    // Label and value add nothing to the minimum because they shrink to fit.
    int minimumWidth = rowSpacing() + iconSide();
    if (!m_subtitle.isEmpty()) {
        // Room is kept for every allowed line, even when the subtitle fills only one.
        m.contentHeight += subtitleGap() + m.subtitleLineHeight * subtitleLines();
        const int advance = subtitle.horizontalAdvance(m_subtitle);
        width = std::max(width, advance + 1);
        // A subtitle can be elided, so it claims no more than the width of three ellipses: with 10
        // each, a text 90 wide asks for 30.
        minimumWidth = std::max(minimumWidth, std::min(advance, subtitle.horizontalAdvance(u'…') * 3));
    }
    const QMargins around = margins();
    const QSize frame(around.left() + around.right(), around.top() + around.bottom());
    m.hint = QSize(width, m.contentHeight) + frame;
    m.minimumHint = QSize(minimumWidth, m.contentHeight) + frame;
    m_measures = std::move(m);
    return *m_measures;
}

QSize KpiCard::sizeHint() const { return measures().hint; }

QSize KpiCard::minimumSizeHint() const { return measures().minimumHint; }

// The parts as a column of label, row and subtitle would place them: in a card taller than its content the spare
// height goes evenly above, between and below them; the value takes the row's width beside the icon, each
// centred in the row's height.
KpiCard::Parts KpiCard::parts() const
{
    const Measures& m = measures();
    const QRect inner = rect().marginsRemoved(margins());
    const int side = iconSide();
    const int row = std::max(m.valueHeight, side);
    const int texts = m_subtitle.isEmpty() ? 2 : 3;
    // The gaps number one more than the parts. With 24 pixels to spare, three parts get gaps of 6
    // and two get gaps of 8; a remainder of the division stays at the bottom.
    const int spare = std::max(0, inner.height() - m.contentHeight) / (texts + 1);
    Parts at;
    at.label = QRect(inner.left(), inner.top() + spare, inner.width(), m.labelHeight);
    // bottom() is the last pixel inside the label, so the next free one is a pixel further down.
    const int rowTop = at.label.bottom() + 1 + spare + labelGap;
    // The icon keeps its full side in a narrow card; the value gives way, down to nothing.
    const int valueWidth = std::max(0, inner.width() - rowSpacing() - side);
    at.value = QRect(inner.left(), rowTop + (row - m.valueHeight) / 2, valueWidth, m.valueHeight);
    at.icon = QRect(inner.left() + inner.width() - side, rowTop + (row - side) / 2, side, side);
    if (!m_subtitle.isEmpty())
        at.subtitle = QRect(
            inner.left(), rowTop + row + spare + subtitleGap(), inner.width(), m.subtitleLineHeight * subtitleLines());
    return at;
}

// Asked by each paint and tooltip for the same width: laid out once per width.
const QStringList& KpiCard::subtitleLinesAt(int width) const
{
    // The lines live inside the measures, so remeasure() discards them with everything else.
    const Measures& m = measures();
    if (m.linesWidth == width)
        return m.lines;
    const QFontMetrics metrics(m.subtitle);
    QStringList lines;
    if (subtitleLines() == 1) {
        lines.append(metrics.elidedText(m_subtitle, Qt::ElideRight, width));
    } else {
        QTextLayout layout(m_subtitle, m.subtitle);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            // The last allowed line takes all the remaining text, not just what the layout put on
            // it, and is elided only if that does not fit.
            if (lines.size() == subtitleLines() - 1) {
                lines.append(metrics.elidedText(m_subtitle.mid(line.textStart()), Qt::ElideRight, width));
                break;
            }
            // Removes the space at which the line was broken.
            lines.append(m_subtitle.mid(line.textStart(), line.textLength()).trimmed());
        }
        layout.endLayout();
    }
    // Kept index for index with the lines, as paintSubtitle() reads both with one counter. The
    // shaping comes before the move below, which empties the local list.
    m_measures->shapedLines.clear();
    for (const QString& line : lines)
        m_measures->shapedLines.push_back(shape(line, m.subtitle));
    m_measures->lines = std::move(lines);
    m_measures->linesWidth = width;
    return m_measures->lines;
}

bool KpiCard::subtitleCut(int width) const
{
    const QStringList& lines = subtitleLinesAt(width);
    // Eliding leaves a trailing ellipsis, which is the sign of a cut; a subtitle that itself ends
    // in one is not taken as cut.
    return !lines.isEmpty() && lines.last().endsWith(u'…') && !m_subtitle.endsWith(u'…');
}

// A cut subtitle shows in full over its own lines; elsewhere the card's own tooltip, if it has one.
bool KpiCard::showSubtitleTip(QHelpEvent* help)
{
    const QRect area = parts().subtitle;
    if (m_subtitle.isEmpty() || !area.contains(help->pos()) || !subtitleCut(area.width()))
        return false;
    // Passing the area makes the tip close once the pointer leaves the subtitle.
    QToolTip::showText(help->globalPos(), m_subtitle, this, area);
    return true;
}

bool KpiCard::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::ParentChange:
    case QEvent::Polish:
        // The scope's answer can differ once the card has a new parent, so it is asked again here.
        // Comparing with the applied state spares a relayout when nothing changed.
        if (isCompact() != m_shownCompact)
            showCompactness();
        break;
    case QEvent::ToolTip:
        if (showSubtitleTip(static_cast<QHelpEvent*>(event)))
            return true;
        break;
    default:
        break;
    }
    return AppSurfaceCard::event(event);
}

void KpiCard::changeEvent(QEvent* event)
{
    AppSurfaceCard::changeEvent(event);
    // All three text fonts derive from the widget's font, so the cached measures no longer fit.
    if (event->type() == QEvent::FontChange)
        remeasure();
}

// Colours are read from the theme at each paint: a theme switch needs no rebuilding.
void KpiCard::paintEvent(QPaintEvent* event)
{
    // The surface goes underneath, and the base class must finish before this painter opens, since
    // a widget takes one active painter at a time.
    AppSurfaceCard::paintEvent(event);
    const AppColorsExt& colors = appColors();
    const Measures& m = measures();
    const Parts at = parts();
    QPainter painter(this);
    paintFitted(painter, at.label, m.label, m_label, m.labelAdvance, m.labelBaseline, m.labelText.layout.get(),
        colors.inkMuted);
    paintFitted(painter, at.value, m.value, m_value, m.valueAdvance, m.valueBaseline, m.valueText.layout.get(),
        orTheme(m_look.valueColor, colors.ink));
    paintIcon(painter, at.icon);
    if (!m_subtitle.isEmpty())
        paintSubtitle(painter, at.subtitle);
}

void KpiCard::paintIcon(QPainter& painter, const QRect& area) const
{
    const AppColorsExt& colors = appColors();
    // Size plus padding on both sides must equal iconSide(): 14 + 2 * 4 = 22 and 18 + 2 * 8 = 34.
    const int size = m_shownCompact ? 14 : 18;
    const int padding = m_shownCompact ? 4 : 8;
    const double radius = m_shownCompact ? 8 : 12;
    const QColor color = orTheme(m_look.iconColor, colors.sage800);
    painter.save();
    painter.translate(area.topLeft());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(orTheme(m_look.iconBackground, colors.sage50));
    painter.drawRoundedRect(QRectF(0, 0, area.width(), area.height()), radius, radius);
    painter.drawPixmap(QRect(padding, padding, size, size),
        m_iconName.isEmpty() ? appIconPixmap(m_icon, color, size) : iconPixmap(m_iconName, color, size));
    painter.restore();
}

void KpiCard::paintSubtitle(QPainter& painter, const QRect& area) const
{
    const Measures& m = measures();
    painter.save();
    painter.setClipRect(area);
    painter.setFont(m.subtitle);
    painter.setPen(orTheme(m_look.subtitleColor, appColors().inkMuted));
    const QStringList& lines = subtitleLinesAt(area.width());
    for (int i = 0; i < lines.size(); ++i) {
        // A single line is centred in the whole area; with two, each gets its own strip, the
        // second starting one line height down.
        const QRect line = subtitleLines() == 1
            ? area
            : QRect(area.left(), area.top() + i * m.subtitleLineHeight, area.width(), m.subtitleLineHeight);
        const ShapedText& shaped = m.shapedLines.at(i);
        // Lines that shape() left without a layout are drawn from their plain text in the same
        // place.
        if (shaped.layout)
            drawLaidOutLine(painter, line, Qt::AlignLeft | Qt::AlignVCenter, *shaped.layout, shaped.line);
        else
            painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, lines.at(i));
    }
    painter.restore();
}

} // namespace oravela

#include "moc_kpi_card.cpp"
