/*
 * Lays out, paints and hit-tests the rows of the procedures list. The layout method turns an
 * item's rectangle and its record into named rectangles, and painting, hovering, clicks and
 * tooltips work from that same result, so what is drawn and what reacts stay together. It is
 * worked out anew on each call from the record and the font, with no cached geometry to
 * invalidate. Height is answered separately by sizeHint, which has to agree with the layout on
 * whether a day heading sits above the row. Clicks leave as signals carrying the whole record, and
 * the receiver decides what they do.
 */
#include "features/clinical_history/widgets/procedure_row_delegate.h"

#include "core/json/json_read.h"
#include "core/theme/app_colors.h"
#include "core/widgets/conversation/tile_text.h"
#include "core/widgets/data/badge_pill.h"
#include "core/widgets/data/item_hover_tracker.h"
#include "core/widgets/data/json_record_model.h"
#include "core/widgets/data/one_line_text.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "features/clinical_history/widgets/lazy_record_model.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>
#include <QToolTip>

namespace oravela {

namespace {

// Pixels: the margin inside both ends of a row, the gap between its regions, and the narrower gap
// between two badges.
constexpr int procedurePaddingX = 4;
constexpr int procedureSpacing = 10;
constexpr int procedureBadgeGap = 4;

QJsonObject procedureRowOf(const QModelIndex& index) { return index.data(JsonRecordModel::RecordRole).toJsonObject(); }

// The day text doubles as the flag: a row without it, or with an empty one, gets no heading.
bool startsDay(const QJsonObject& row) { return !readText(row, u"procedure_day").isEmpty(); }

// Clamped before the cast, so a stored number outside 0 to 5 still gives a tone in that range: -1
// becomes 0 and 9 becomes 5.
BadgeTone toneOf(const QJsonObject& badge) { return BadgeTone(std::clamp(int(readInt(badge, u"tone")), 0, 5)); }

// `text` cut to the box's width and drawn as drawTileLine draws it. A text that fits, most of them, is shaped
// once, by the layout it is drawn from; measuring it to cut it and drawing it shaped it twice.
void drawCutTileLine(QPainter& painter, const QRect& box, const QString& text, const TileTextFont& font)
{
    if (!text.isEmpty() && !needsFullTextLayout(text)) {
        // The font is resolved for the painter's device, so the width measured here is the width
        // drawn there.
        QTextLayout layout(text, QFont(font.font, painter.device()));
        const QTextLine line = layOutOneLine(layout);
        if (line.naturalTextWidth() <= box.width()) {
            painter.setFont(font.font);
            const qreal ascent = font.metrics.ascent();
            // Centres ascent plus descent in the box. With top 100, height 20, ascent 12 and
            // descent 4 the baseline is 100 + 2 + 12 = 114.
            const qreal baseline = box.top() + (box.height() - ascent - font.metrics.descent()) / 2 + ascent;
            // A text line is placed by its top, not its baseline, hence the line's own ascent is
            // taken off.
            line.draw(&painter, QPointF(box.left(), baseline - line.ascent()));
            return;
        }
    }
    // Reached by empty texts, texts that need the full layout, and texts too wide for the box,
    // which end in an ellipsis.
    drawTileLine(painter, box.left(), box, QFontMetrics(font.font).elidedText(text, Qt::ElideRight, box.width()), font);
}

} // namespace

ProcedureRowDelegate::ProcedureRowDelegate(QList<RecordAction> actions, QAbstractItemView* view)
    : QStyledItemDelegate(view)
    , m_view(view)
    , m_buttons(std::move(actions))
    , m_hover(new ItemHoverTracker(
          view,
          [this](const QModelIndex& index, QPoint position) {
              // Hovering counts over the row part alone; the day heading belongs to the same item
              // but does not react.
              return layout(m_view->visualRect(index), procedureRowOf(index), m_view->font()).row.contains(position);
          },
          this))
{
}

// Fills the row from both ends: date at the left, buttons and then badges at the right, texts in
// what remains. An item 600 wide at 0,0 with a heading, 100 of buttons and no badges gives a row
// at top 32 and 592 wide, the date from 4, the buttons from 488, and texts from 126 that are 342
// wide.
ProcedureRowDelegate::Layout ProcedureRowDelegate::layout(
    const QRect& item, const QJsonObject& row, const QFont& font) const
{
    Layout parts;
    int top = item.top();
    if (startsDay(row)) {
        parts.heading = QRect(item.left(), top, item.width(), headingHeight);
        top += headingHeight;
    }
    parts.row = QRect(item.left(), top, item.width() - 8, rowHeight);
    const QRect inner = parts.row.adjusted(procedurePaddingX, 0, -procedurePaddingX, 0);
    parts.date = QRect(inner.left(), inner.top(), dateWidth, inner.height());
    // QRect::right() is the last pixel inside, so one is added to get the edge the next rectangle
    // ends at.
    int right = inner.right() + 1;
    const int buttons = m_buttons.width(row);
    // With no button to show, the rectangle stays null; the callers test isValid() before using
    // it.
    if (buttons > 0) {
        parts.buttons = QRect(right - buttons, inner.top(), buttons, inner.height());
        right = parts.buttons.left() - procedureSpacing;
    }
    const JsonList badges = readList(row, u"procedure_badges");
    // Placed from the last badge to the first, moving left, while prepend keeps the list in
    // reading order. Each rectangle carries the badge's index in the record, by which painting and
    // tooltips find its data again.
    for (qsizetype each = badges.size() - 1; each >= 0; --each) {
        const QSize size
            = badgePill::size(font, readText(badges.at(each), u"label"), !readText(badges.at(each), u"icon").isEmpty());
        const QRect pill(QPoint(right - size.width(), inner.center().y() - size.height() / 2), size);
        parts.badges.prepend({ pill, int(each) });
        right = pill.left() - procedureBadgeGap;
    }
    const int textLeft = parts.date.right() + 1 + procedureSpacing;
    // Badges and buttons keep their size; the texts give way, down to a width of zero and never
    // below.
    parts.texts = QRect(textLeft, inner.top(), std::max(0, right - procedureSpacing - textLeft), inner.height());
    return parts;
}

std::optional<QRect> ProcedureRowDelegate::actionRect(
    const QRect& item, const QJsonObject& row, const QString& key) const
{
    const Layout parts = layout(item, row, m_view->font());
    return parts.buttons.isValid() ? m_buttons.rectOf(parts.buttons, row, key) : std::nullopt;
}

// The first badge flagged as signature wins. The font must be the one the row is painted with,
// since badge widths, and so their positions, depend on it.
QRect ProcedureRowDelegate::signatureRect(const QRect& item, const QJsonObject& row, const QFont& font) const
{
    const Layout parts = layout(item, row, font);
    const JsonList badges = readList(row, u"procedure_badges");
    for (const auto& [rect, each] : parts.badges) {
        if (readBool(badges.at(each), u"signature"))
            return rect;
    }
    return {};
}

// A row is 56 high, or 88 when it opens a day. The width is left at 0 because the layout takes it
// from the item's rectangle.
QSize ProcedureRowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const
{
    // A model that knows where days start answers without building the row.
    const QVariant starts = index.data(LazyRecordModel::startsGroupRole);
    const bool heading = starts.isValid() ? starts.toBool() : startsDay(procedureRowOf(index));
    return { 0, rowHeight + (heading ? headingHeight : 0) };
}

// Background parts go first, then the texts, badges and buttons over them, so the opened row's
// tint does not cover its content.
void ProcedureRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const AppColorsExt& colors = appColors();
    const QJsonObject row = procedureRowOf(index);
    const Layout parts = layout(option.rect, row, option.font);
    painter->save();
    if (parts.heading.isValid()) {
        const TileTextFont heading(option.font, 13, QFont::DemiBold);
        painter->setPen(colors.ink);
        drawCutTileLine(
            *painter, parts.heading.adjusted(procedurePaddingX, 4, -8, -6), readText(row, u"procedure_day"), heading);
        // A one-pixel line under the heading, shortened by 8 to end where the row does.
        painter->fillRect(
            QRect(parts.heading.left(), parts.heading.bottom() - 1, parts.heading.width() - 8, 1), colors.border);
    } else {
        // A row inside a day is parted from the one above by a softer, inset line; the first row
        // of a day has the heading's line instead.
        painter->fillRect(QRect(parts.row.left() + 8, parts.row.top(), parts.row.width() - 16, 1), colors.borderSoft);
    }
    // The appointment the page was opened for stands out.
    if (readBool(row, u"procedure_opened"))
        painter->fillRect(parts.row, withOpacity(colors.sage600, 0.14));
    paintTexts(*painter, parts, row, option.font);
    paintBadges(*painter, parts, row, option.font);
    if (parts.buttons.isValid())
        m_buttons.paint(*painter, parts.buttons, row, m_hover->positionOver(index));
    painter->restore();
}

void ProcedureRowDelegate::paintTexts(
    QPainter& painter, const Layout& parts, const QJsonObject& row, const QFont& font) const
{
    const AppColorsExt& colors = appColors();
    // Each text is cut to its room and drawn at its baseline: a text drawn into a rectangle is laid out again
    // on every call, most of the cost of painting a row.
    const TileTextFont dateFont(font, 13, QFont::Normal);
    painter.setPen(colors.inkSoft);
    drawTileLine(painter, parts.date.left(), parts.date, readText(row, u"procedure_date"), dateFont);
    const QString subtitle = readText(row, u"procedure_subtitle");
    const TileTextFont titleFont(font, 14, QFont::DemiBold);
    const TileTextFont subtitleFont(font, 12, QFont::Normal);
    const int titleHeight = QFontMetrics(titleFont.font).height();
    const int subtitleHeight = subtitle.isEmpty() ? 0 : QFontMetrics(subtitleFont.font).height() + 2;
    // Title and subtitle are centred as one block. In a 56 high row with a title of 18 and a
    // subtitle of 15 plus the 2 gap, the block starts 10 down; without a subtitle the title is
    // centred alone.
    const int top = parts.texts.top() + (parts.texts.height() - titleHeight - subtitleHeight) / 2;
    painter.setPen(colors.ink);
    drawCutTileLine(painter, QRect(parts.texts.left(), top, parts.texts.width(), titleHeight),
        readText(row, u"procedure_title"), titleFont);
    if (subtitle.isEmpty())
        return;
    painter.setPen(colors.inkMuted);
    drawCutTileLine(painter, QRect(parts.texts.left(), top + titleHeight + 2, parts.texts.width(), subtitleHeight - 2),
        subtitle, subtitleFont);
}

// Sizes were settled by the layout with the same label, icon presence and font; changing one here
// without the other would make the text miss its pill.
void ProcedureRowDelegate::paintBadges(
    QPainter& painter, const Layout& parts, const QJsonObject& row, const QFont& font) const
{
    const JsonList badges = readList(row, u"procedure_badges");
    for (const auto& [rect, each] : parts.badges) {
        const QJsonObject& badge = badges.at(each);
        const BadgeColors colors = badgeColors(toneOf(badge));
        const QString icon = readText(badge, u"icon");
        badgePill::paint(painter, rect, readText(badge, u"label"), colors, font,
            icon.isEmpty() ? QIcon() : themedIcon(icon, colors.text));
    }
}

// Acts on the release of the left button; the press is only claimed. Clicks on the day heading are
// declined, as they lie outside the row part.
bool ProcedureRowDelegate::editorEvent(
    QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonRelease)
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton)
        return false;
    const QJsonObject row = procedureRowOf(index);
    const Layout parts = layout(option.rect, row, option.font);
    const QPoint position = mouse->position().toPoint();
    if (!parts.row.contains(position))
        return false;
    if (event->type() == QEvent::MouseButtonPress)
        return true;
    if (parts.buttons.isValid() && parts.buttons.contains(position)) {
        // A faded button, or the gap between two, does nothing.
        if (const auto hit = m_buttons.hitAt(parts.buttons, row, position))
            Q_EMIT actionTriggered(row, hit->action->key);
        // Handled even when no button was hit, so a click in the strip cannot fall through and
        // open the row.
        return true;
    }
    Q_EMIT rowActivated(row);
    return true;
}

// Buttons are asked first, then the badges that have a tooltip text. Other kinds of help event go
// to the base class.
bool ProcedureRowDelegate::helpEvent(
    QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (event->type() != QEvent::ToolTip)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const QJsonObject row = procedureRowOf(index);
    const Layout parts = layout(option.rect, row, option.font);
    if (parts.buttons.isValid() && parts.buttons.contains(event->pos()))
        return m_buttons.showToolTip(*event, view->viewport(), parts.buttons, row);
    const JsonList badges = readList(row, u"procedure_badges");
    for (const auto& [rect, each] : parts.badges) {
        const QString tip = readText(badges.at(each), u"tooltip");
        if (rect.contains(event->pos()) && !tip.isEmpty()) {
            QToolTip::showText(event->globalPos(), tip, view->viewport(), rect);
            return true;
        }
    }
    // Elsewhere a tip still showing from a badge is taken down, and the event counts as handled so
    // the base class adds none.
    QToolTip::hideText();
    return true;
}

} // namespace oravela

#include "moc_procedure_row_delegate.cpp"
