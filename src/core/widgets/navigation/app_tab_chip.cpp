/*
 * Draws a tab as a rounded chip and works out how much room it needs. Setters store the state and
 * ask for a repaint, and for a new layout where the width or height may change. sizeHint and
 * paintEvent walk the same sequence of padding, check mark, icon, label and badge through shared
 * helpers, so a change to one has to be made in the other or the label loses its room. The stacked
 * density goes its own way in both, with the label over a caption and neither icon, check mark nor
 * badge.
 */
#include "core/widgets/navigation/app_tab_chip.h"

#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/enter_key_click.h"
#include "core/widgets/data/badge_pill.h"
#include "core/widgets/data/one_line_text.h"
#include "core/widgets/foundation/focus_ring.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/outlined_rounded_rect.h"

#include <QEvent>
#include <QKeySequence>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace oravela {

namespace {
constexpr int kChipHeight = 32;
constexpr int kCompactChipHeight = 28;
constexpr int kIcon = 18;
constexpr int kCheck = 16;

QFont tabChipStackedFont(const QFont& base, int pixels, QFont::Weight weight)
{
    QFont font = base;
    font.setPixelSize(pixels);
    font.setWeight(weight);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0);
    return font;
}

// Two lines at 1.05 of their sizes, as tight as the chip can hold them.
int tabChipLineHeight(int pixels) { return int(std::ceil(pixels * 1.05)); }
} // namespace

AppTabChip::AppTabChip(const QString& label, bool selected, std::optional<AppIconKind> icon, QWidget* parent)
    : QAbstractButton(parent)
    , m_selected(selected)
    , m_icon(icon)
{
    setObjectName(QStringLiteral("appTabChip"));
    setText(label);
    // The label is painted as written (names from the service among them): an "&" in it marks no shortcut.
    setShortcut(QKeySequence());
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusPolicy(Qt::TabFocus);
    new EnterKeyClick(this);
    QFont chipFont = font();
    chipFont.setPixelSize(13);
    chipFont.setWeight(QFont::DemiBold);
    // The label's measure, its cached layout and the count badge all start from this font; the
    // stacked lines take it as their base and change size and weight.
    setFont(chipFont);
}

// Defined here, where QTextLayout is a complete type: the header only declares it, and m_label's
// unique_ptr must be able to delete it.
AppTabChip::~AppTabChip() = default;

void AppTabChip::setSelected(bool selected)
{
    m_selected = selected;
    // The check mark comes and goes with the selection and takes room of its own.
    if (m_showsCheck)
        updateGeometry();
    update();
}

void AppTabChip::setIconName(const QString& name)
{
    m_iconName = name;
    updateGeometry();
    update();
}

// Only the colour changes, so unlike the setters around it this one asks for no new layout.
void AppTabChip::setSelectedIconColor(const QColor& color)
{
    m_selectedIconColor = color;
    update();
}

void AppTabChip::setDensity(Density density)
{
    if (m_density == density)
        return;
    m_density = density;
    updateGeometry();
    update();
}

void AppTabChip::setCaption(const QString& caption)
{
    m_caption = caption;
    updateGeometry();
    update();
}

void AppTabChip::setShowsCheck(bool shows)
{
    m_showsCheck = shows;
    updateGeometry();
    update();
}

void AppTabChip::setCount(std::optional<int> count)
{
    if (count == m_count)
        return;
    // Compared before m_count is replaced, as countText still gives the old number. 12 to 47 keeps
    // two digits and only repaints; 9 to 10, or a badge that comes or goes, asks for a new layout.
    const bool resized = !m_count || !count || countText().size() != QString::number(*count).size();
    m_count = count;
    if (resized)
        updateGeometry();
    update();
}

QString AppTabChip::countText() const { return m_count ? QString::number(*m_count) : QString(); }

// Without a count this is an invalid size, so the callers test m_count before they use its width.
QSize AppTabChip::countSize() const { return m_count ? badgePill::size(font(), countText()) : QSize(); }

int AppTabChip::padding() const
{
    switch (m_density) {
    case Density::compact:
        return 8;
    case Density::stacked:
        return 6;
    default:
        return 12;
    }
}

bool AppTabChip::drawsCheck() const { return m_showsCheck && m_selected && m_density != Density::stacked; }

// Stacked lines are 13 px (12 * 1.05 = 12.6, rounded up) and 12 px (11.55): with a caption 13 + 12
// + 8 = 33 px high, without one 21, raised to the compact 28.
QSize AppTabChip::sizeHint() const
{
    if (m_density == Density::stacked) {
        const QFontMetrics label(tabChipStackedFont(font(), 12, QFont::Medium));
        const QFontMetrics caption(tabChipStackedFont(font(), 11, QFont::Normal));
        const int width = std::max(label.horizontalAdvance(text()), caption.horizontalAdvance(m_caption));
        const int lines = tabChipLineHeight(12) + (m_caption.isEmpty() ? 0 : tabChipLineHeight(11));
        return { 2 * padding() + width, std::max(kCompactChipHeight, lines + 8) };
    }
    // The icon takes 18 + 6 px and the check mark 16 + 4. A selected regular chip with both is
    // thus 12 + 24 + 20 + label + 12 wide, plus 6 and the badge's width when it has a count.
    int leading = m_icon || !m_iconName.isEmpty() ? kIcon + 6 : 0;
    if (drawsCheck())
        leading += kCheck + 4;
    const int count = m_count ? 6 + countSize().width() : 0;
    const int height = m_density == Density::compact ? kCompactChipHeight : kChipHeight;
    return { padding() + leading + fontMetrics().horizontalAdvance(text()) + count + padding(), height };
}

// A label given later through setText grabs its "&" as a shortcut again: the first press of it lets it go.
bool AppTabChip::event(QEvent* event)
{
    // Answered here instead of in QAbstractButton, which would turn the shortcut into a click on
    // the chip.
    if (event->type() == QEvent::Shortcut) {
        setShortcut(QKeySequence());
        return true;
    }
    return QAbstractButton::event(event);
}

void AppTabChip::paintEvent(QPaintEvent*)
{
    const AppColorsExt& colors = appColors();
    const AccentPalette& accent = currentAccent();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in on each side: a 1 px line centred on this edge fills whole pixels and stays
    // inside the widget.
    const QRectF shape = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor fill = m_selected ? accent.secondaryContainer : colors.surface;
    if (m_hovered || isDown())
        fill = blendColor(fill, colors.ink, isDown() ? 0.08 : 0.04);
    // A row of chips repaints them all at every frame of a page's change: two fills rather than a stroke, and
    // the label shaped once.
    paintOutlinedRoundedRect(painter, shape, 8, QPen(m_selected ? colors.gold200 : colors.border, 1), fill);
    paintFocusRing(painter, *this, QRectF(rect()), 8, accent.focus);
    const QColor foreground = m_selected ? accent.onSecondaryContainer : colors.inkSoft;
    if (m_density == Density::stacked) {
        paintStacked(painter, foreground);
        return;
    }
    // x moves right past each mark drawn and right moves left past the badge; the label is centred
    // in what remains between them.
    int x = padding();
    if (drawsCheck()) {
        painter.drawPixmap(
            QRect(x, (height() - kCheck) / 2, kCheck, kCheck), appIconPixmap(AppIconKind::check, foreground, kCheck));
        x += kCheck + 4;
    }
    // An invalid selected colour, the state until one is set, falls back to the label's colour.
    const QColor iconColor = m_selected && m_selectedIconColor.isValid() ? m_selectedIconColor : foreground;
    if (m_icon) {
        painter.drawPixmap(QRect(x, (height() - kIcon) / 2, kIcon, kIcon), appIconPixmap(*m_icon, iconColor, kIcon));
        x += kIcon + 6;
    } else if (!m_iconName.isEmpty()) {
        painter.drawPixmap(QRect(x, (height() - kIcon) / 2, kIcon, kIcon), iconPixmap(m_iconName, iconColor, kIcon));
        x += kIcon + 6;
    }
    painter.setPen(foreground);
    int right = width() - padding();
    if (m_count) {
        // In a chip 100 px wide with 12 px of padding, a 20 px badge spans from 68 to 88 and the
        // label's area ends at 62.
        const QSize size = countSize();
        const QRect badge(QPoint(right - size.width(), (height() - size.height()) / 2), size);
        badgePill::paint(
            painter, badge, countText(), badgeColors(m_selected ? BadgeTone::gold : BadgeTone::neutral), font());
        right = badge.left() - 6;
        // The badge was painted with this same painter, so the label's pen is set again rather
        // than counted on.
        painter.setPen(foreground);
    }
    const QRect area(x, 0, right - x, height());
    // The cached layout is the usual path; a null one means the text needs Qt's full layout, done
    // anew by drawText at each paint.
    if (const QTextLayout* label = laidOutLabel())
        drawLaidOutLine(painter, area, Qt::AlignCenter, *label, label->lineAt(0));
    else
        painter.drawText(area, Qt::AlignCenter, text());
}

void AppTabChip::paintStacked(QPainter& painter, const QColor& foreground)
{
    const int labelHeight = tabChipLineHeight(12);
    const int captionHeight = m_caption.isEmpty() ? 0 : tabChipLineHeight(11);
    // The lines are centred as one block: in a chip 33 px high, 13 + 12 px of text start 4 px from
    // the top. An empty caption counts as 0, which centres the label alone.
    const int top = (height() - labelHeight - captionHeight) / 2;
    const int inner = width() - 2 * padding();
    painter.setPen(foreground);
    painter.setFont(tabChipStackedFont(font(), 12, QFont::Medium));
    painter.drawText(QRect(padding(), top, inner, labelHeight), Qt::AlignCenter, text());
    if (m_caption.isEmpty())
        return;
    painter.setFont(tabChipStackedFont(font(), 11, QFont::Normal));
    painter.drawText(QRect(padding(), top + labelHeight, inner, captionHeight), Qt::AlignCenter, m_caption);
}

const QTextLayout* AppTabChip::laidOutLabel()
{
    if (needsFullTextLayout(text()))
        return nullptr;
    // Text and font are compared at each paint because setText and setFont belong to the base
    // classes and do not tell this class of a change. The pointer returned stays m_label's and is
    // good until the next rebuild.
    if (!m_label || m_laidText != text() || m_laidFont != font()) {
        m_laidText = text();
        m_laidFont = font();
        m_label = std::make_unique<QTextLayout>(m_laidText, m_laidFont, this);
        layOutOneLine(*m_label);
    }
    return m_label.get();
}

void AppTabChip::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void AppTabChip::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

} // namespace oravela

#include "moc_app_tab_chip.cpp"
