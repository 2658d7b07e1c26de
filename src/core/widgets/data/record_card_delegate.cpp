/*
 * Draws each record of an item view as a card and answers the mouse on it. The `layout()` function
 * turns a card's rectangle, its record and a font into the rectangles of its parts, and painting,
 * hit testing, tooltips and clicks each run it afresh, so what is drawn and what answers stay in
 * step. That holds only if the content's callbacks give the same result for the same record, since
 * one paint may call them several times. `sizeHint()` reserves heights from the content's settings
 * alone, and `layout()` then divides that height between the head and the lines under it.
 * `partAt()` names the part under a point, and `editorEvent()` turns it into a signal when the
 * left button is released.
 */
#include "core/widgets/data/record_card_delegate.h"

#include "core/theme/app_colors.h"
#include "core/theme/pixel_font.h"
#include "core/widgets/board/board_card_text.h"
#include "core/widgets/data/badge_pill.h"
#include "core/widgets/data/item_hover_tracker.h"
#include "core/widgets/data/json_record_model.h"
#include "core/widgets/data/one_line_text.h"
#include "core/widgets/data/record_actions_menu.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/network_image_cache.h"
#include "core/widgets/foundation/outlined_rounded_rect.h"
#include "core/widgets/select/app_select_avatar.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <algorithm>

namespace oravela {

namespace {

// The room between the card's edge and its contents. The button strips use half of it, so they sit
// 8 pixels from the edge instead of 16.
constexpr int padding = 16;

// The subtitle's line: its text, or its badges with a little room above, clear of the title's badges.
int subtitleLineHeight(int textHeight, const QFont& base, bool badges)
{
    // The badge height is measured on a sample label, so the line is equally high whatever the
    // badges say. With a text height of 16 and a badge 22 high, the line is 26 with badges and 18
    // with plain text.
    return badges ? std::max(textHeight, badgePill::size(base, QStringLiteral("0"), false).height()) + 4
                  : textHeight + 2;
}
constexpr int circleSize = 40;
constexpr int circleIconSize = 22;
constexpr int trailingIconSize = 18;
constexpr int spacing = 12;
constexpr int radius = 12;
constexpr int dotSize = 12;
// The box of a trailing field.
constexpr int fieldHeight = 32;

// An index whose data holds no JSON object gives an empty record, so the content's callbacks must
// cope with missing keys.
QJsonObject cardRecord(const QModelIndex& index) { return index.data(JsonRecordModel::RecordRole).toJsonObject(); }

} // namespace

// The view becomes the QObject parent and so deletes the delegate, and `m_view` is used without a
// null check. The hover tracker asks `partAt()`, so on a card that cannot be activated only its
// own clickable parts count as hovered.
RecordCardDelegate::RecordCardDelegate(RecordCardContent content, QAbstractItemView* view)
    : QStyledItemDelegate(view)
    , m_view(view)
    , m_hover(new ItemHoverTracker(
          view, [this](const QModelIndex& index, QPoint position) { return partAt(index, position) != Part::none; },
          this))
{
    // Going through the setter builds the two button strips as well, not just the stored content.
    setContent(std::move(content));
    // A photo that arrives is drawn at once.
    if (NetworkImageCache* cache = currentImageCache())
        connect(cache, &NetworkImageCache::imageReady, this, [this] { m_view->viewport()->update(); });
}

void RecordCardDelegate::setContent(RecordCardContent content)
{
    // The strips are built from `m_content` because the parameter has been moved from by then.
    // They keep no link to later changes of the action lists, so new actions must come through
    // this method.
    m_content = std::move(content);
    m_buttons = ActionButtonStrip(m_content.actionsInMenu ? buttonsBesideMenu(m_content.actions) : m_content.actions);
    m_leading = ActionButtonStrip(m_content.leadingActions);
}

int RecordCardDelegate::fieldWidthOf(const QJsonObject& record) const
{
    // 0 stands for "no field" wherever this is asked, and a negative width counts as 0.
    return m_content.trailingFieldWidth ? std::max(0, m_content.trailingFieldWidth(record)) : 0;
}

// The first card sits at the top; each next one leaves the gap above it, unless the cards are joined rows.
QRect RecordCardDelegate::cardOf(const QRect& item, const QModelIndex& index) const
{
    // The gap belongs to the item but not to the card, so a click in it hits no part. It must be
    // left out under the same condition under which `sizeHint()` adds it, or the cards would
    // differ in height.
    return item.adjusted(0, index.row() > 0 && !m_content.joinedRows ? gap : 0, 0, 0);
}

// This setter and the ones below only store the value and do not tell the view. After a change on
// a visible list the caller has to ask for a repaint.
void RecordCardDelegate::setShowPill(bool show) { m_showPill = show; }

void RecordCardDelegate::setPillClickable(bool clickable) { m_pillClickable = clickable; }

void RecordCardDelegate::setShowActions(bool show) { m_showActions = show; }

// This writes into the content itself, so a later `setContent()` replaces it. It also changes
// `sizeHint()`, so the view needs a new layout and not just a repaint.
void RecordCardDelegate::setFooterLine(bool footer) { m_content.footerLine = footer; }

void RecordCardDelegate::setActivatable(bool activatable) { m_activatable = activatable; }

// The one gate for the pill: layout and painting both ask here, so a pill that is switched off or
// has an empty label takes no room and is not drawn.
std::optional<RecordCardPill> RecordCardDelegate::pillOf(const QJsonObject& record) const
{
    if (!m_showPill || !m_content.pill)
        return std::nullopt;
    auto pill = m_content.pill(record);
    return pill && !pill->label.isEmpty() ? pill : std::nullopt;
}

// Works from both ends inwards: leading buttons and circle from the left, pill, buttons or
// trailing text from the right, and the texts get what remains. The order matters, because the
// trailing text is centred on the circle and the parts beside the texts need the text area. A part
// that is not shown keeps its default, invalid rectangle, which the other methods test.
RecordCardDelegate::Layout RecordCardDelegate::layout(
    const QRect& card, const QJsonObject& record, const QFont& font) const
{
    Layout parts;
    parts.card = card;
    // With links or a footer line the card's head keeps the height of a card without them; they go under it.
    const int head = m_content.links || m_content.footerLine ? std::min(card.height(), cardHeight) : card.height();
    // The line on which the head's parts are centred. It follows the head and not the card, so
    // links or a footer underneath do not pull the circle down.
    const int middle = card.top() + head / 2;
    int left = card.left() + padding;
    // A strip with no width for this record takes no room, and the circle stays at the normal
    // padding.
    if (const int width = m_leading.isEmpty() ? 0 : m_leading.width(record); width > 0) {
        parts.leading = QRect(card.left() + padding / 2, middle - ActionButtonStrip::buttonSize / 2, width,
            ActionButtonStrip::buttonSize);
        // `QRect::right()` is the last pixel inside, so 1 is added to reach the edge. In a card
        // starting at 0, a strip 32 wide covers 8 to 39 and the circle starts at 40 + 6 = 46.
        left = parts.leading.right() + 1 + spacing / 2;
    }
    const int circle = m_content.dot ? dotSize : circleSize;
    // Without a circle it keeps its height, no width: the trailing text still centres on it.
    parts.circle = QRect(left, middle - circle / 2, m_content.circle ? circle : 0, circle);
    // The first pixel past the usable width, which the helpers below move leftwards as they place
    // parts.
    int right = card.right() + 1 - padding;
    // The trailing text is laid out only with a footer line, and the trailing icon only without
    // one.
    if (m_content.footerLine) {
        layOutFooter(parts, record, font, head);
        right = layOutTrailingText(parts, record, font, right);
    } else {
        right = layOutHeadEnd(parts, record, font, head, right);
    }
    // With the circle at 16 the texts start at 16 + 40 + 12 = 68. Where the card is too narrow for
    // both ends, the width below stops at 0 instead of turning negative.
    const int textLeft = m_content.circle ? parts.circle.right() + 1 + spacing : left;
    parts.text = QRect(textLeft, card.top(), qMax(0, right - textLeft), head);
    // This must follow the text area, whose width decides how many lines the title takes and so
    // where the subtitle is.
    if (m_content.footerLine && m_content.pillBesideSubtitle)
        layOutBesideTexts(parts, record, font);
    // The links' lines run under the pill and the buttons, to the card's edge.
    if (m_content.links)
        parts.links
            = layOutLinks(QRect(textLeft, card.top() + head - 10, qMax(0, card.right() + 1 - padding - textLeft),
                              card.bottom() + 1 - (card.top() + head - 10)),
                record, font);
    return parts;
}

// The buttons, then the pill or the trailing icon, leftwards from the head's right end; gives where the title's
// room ends.
int RecordCardDelegate::layOutHeadEnd(
    Layout& parts, const QJsonObject& record, const QFont& font, int head, int right) const
{
    // The parts are measured from `parts.card`, which `layout()` has to set first.
    const QRect& card = parts.card;
    const int middle = card.top() + head / 2;
    if (m_showActions && !m_buttons.isEmpty()) {
        const int width = m_buttons.width(record);
        // The strip may reach half a padding past `right`. In a card 300 wide, `right` is 284, so
        // a strip of 90 runs from 202 up to 292 and the title's room then ends at 190.
        parts.buttons = QRect(right + padding / 2 - width, card.top(), width, head);
        if (width > 0)
            right = parts.buttons.left() - spacing;
    }
    // The pill wins over the trailing icon, which gets a place only when this record has no pill
    // to show.
    if (const auto pill = pillOf(record)) {
        const QSize size = badgePill::size(font, pill->label, !pill->icon.isEmpty());
        parts.pill = QRect(QPoint(right - size.width(), middle - size.height() / 2), size);
        right = parts.pill.left() - spacing;
    } else if (m_content.trailingIcon && !m_content.trailingIcon(record).isEmpty()) {
        parts.trailingIcon
            = QRect(right - trailingIconSize, middle - trailingIconSize / 2, trailingIconSize, trailingIconSize);
        right = parts.trailingIcon.left() - spacing;
    }
    return right;
}

// The pill under the circle and the buttons at the right end, on the line under the head.
void RecordCardDelegate::layOutFooter(Layout& parts, const QJsonObject& record, const QFont& font, int head) const
{
    const QRect& card = parts.card;
    // The head's lower padding is shared with the line, which keeps a smaller one of its own.
    const int top = card.top() + head - padding / 2;
    // For a head of 72 in a card 112 high, the line starts at 64 and is 112 - 8 - 64 = 40 high. A
    // card too low for it gives a height of 0.
    const QRect line(card.left(), top, card.width(), std::max(0, card.bottom() + 1 - padding / 2 - top));
    // A pill beside the subtitle is left to `layOutBesideTexts()`, since its place depends on the
    // title's lines, which are not known yet.
    if (const auto pill = pillOf(record); pill && !m_content.pillBesideSubtitle) {
        const QSize size = badgePill::size(font, pill->label, !pill->icon.isEmpty());
        parts.pill = QRect(QPoint(card.left() + padding, line.center().y() - size.height() / 2), size);
    }
    if (m_showActions && !m_buttons.isEmpty()) {
        const int width = m_buttons.width(record);
        parts.buttons = QRect(card.right() + 1 - padding / 2 - width, line.top(), width, line.height());
    }
}

// The trailing text at the right end of the head; gives where the title's room ends.
int RecordCardDelegate::layOutTrailingText(Layout& parts, const QJsonObject& record, const QFont& font, int right) const
{
    // The circle's rectangle has a height even when no circle is shown, so its centre can be used
    // here in either case.
    const int head = parts.circle.center().y();
    // The field is placed before the text is looked at, so an empty value still has a box to click
    // on.
    if (const int field = fieldWidthOf(record); field > 0) {
        parts.trailingText = QRect(right - field, head - fieldHeight / 2, field, fieldHeight);
        return parts.trailingText.left() - spacing;
    }
    const QString text = m_content.trailingText ? m_content.trailingText(record) : QString();
    if (text.isEmpty())
        return right;
    const TextFonts& fonts = textFonts(font);
    // Measured in the title's font, the same one `paintTrailing()` uses for a text outside a
    // field, so the rectangle fits the text.
    const int width = QFontMetrics(fonts.title).horizontalAdvance(text);
    parts.trailingText = QRect(right - width, head - fonts.titleHeight / 2, width, fonts.titleHeight);
    return parts.trailingText.left() - spacing;
}

// The trailing text level with the title's first line, and the pill at the card's right end level with the
// subtitle, whose line then stops before it.
void RecordCardDelegate::layOutBesideTexts(Layout& parts, const QJsonObject& record, const QFont& font) const
{
    const TextFonts& fonts = textFonts(font);
    const int top = textTop(parts.text, record, font);
    // Only plain text moves up to the title's line. A field keeps its place in the middle of the
    // head, being taller than a line of text.
    if (parts.trailingText.isValid() && fieldWidthOf(record) == 0)
        parts.trailingText.moveTop(top);
    // Without a pill `subtitleRight` stays unset, and the subtitle keeps the whole width of the
    // text area.
    const auto pill = pillOf(record);
    if (!pill)
        return;
    const int lines = titleLineCount(record, fonts.title, parts.text.width());
    // The 2 is the gap `paintTexts()` leaves under the title and has to stay equal to it. With the
    // title at 10, one line of 20 and a subtitle 17 high, the pill is centred on 10 + 20 + 2 + 8 =
    // 40.
    const int middle = top + lines * fonts.titleHeight + 2 + fonts.subtitleHeight / 2;
    const QSize size = badgePill::size(font, pill->label, !pill->icon.isEmpty());
    parts.pill = QRect(QPoint(parts.card.right() + 1 - padding - size.width(), middle - size.height() / 2), size);
    parts.subtitleRight = parts.pill.left() - spacing;
}

int RecordCardDelegate::titleLineCount(const QJsonObject& record, const QFont& titleFont, int width) const
{
    // Badges follow a title on its one line.
    if (m_content.titleLines <= 1 || !m_content.title
        || (m_content.titleBadges && !m_content.titleBadges(record).isEmpty()))
        return 1;
    // An empty title still counts as one line, so the subtitle keeps its distance. Callers must
    // pass the width of the text area, or the counted lines would not match the painted ones.
    return std::max(1, boardCardTextLines(m_content.title(record), titleFont, width, m_content.titleLines));
}

// Where the title starts: the title, subtitle and progress are centred together in the card's head.
int RecordCardDelegate::textTop(const QRect& area, const QJsonObject& record, const QFont& font) const
{
    // `layOutBesideTexts()` and `paintTexts()` both start from this result, so each height counted
    // here has to match what is painted.
    const TextFonts& fonts = textFonts(font);
    const int titleHeight = titleLineCount(record, fonts.title, area.width()) * fonts.titleHeight;
    const bool subtitle = m_content.subtitle && !m_content.subtitle(record).isEmpty();
    const bool badges = m_content.subtitleBadges && !m_content.subtitleBadges(record).isEmpty();
    // Stacked lines count as many as this record gives, while the card's height comes from
    // `stackedLineCount`, so a record with fewer lines is centred in the taller card. Subtitle
    // badges count only when there is a subtitle.
    const int subtitleHeight = m_content.stackedLines
        ? int(m_content.stackedLines(record).size()) * stackedLineHeight
        : (subtitle ? subtitleLineHeight(fonts.subtitleHeight, font, badges) : 0);
    // Room for the progress bar: 4 of gap, 4 of bar and 2 to spare.
    const int progressHeight = m_content.progress && m_content.progress(record) ? 10 : 0;
    // In a head 72 high, a title of 20 and a subtitle line of 18 start (72 - 38) / 2 = 17 below
    // the top.
    return area.top() + (area.height() - titleHeight - subtitleHeight - progressHeight) / 2;
}

// Places the links from left to right and wraps like words. The result holds copies of the links,
// so a layout does not depend on the list the callback returned.
QList<std::pair<QRect, RecordCardLink>> RecordCardDelegate::layOutLinks(
    const QRect& area, const QJsonObject& record, const QFont& font) const
{
    QList<std::pair<QRect, RecordCardLink>> laid;
    const TextFonts& fonts = textFonts(font);
    const int top = area.top();
    const QFontMetrics metrics(fonts.subtitle);
    int left = area.left();
    int line = 0;
    int y = top;
    for (const RecordCardLink& link : m_content.links(record)) {
        // A pencil after a text that answers a click; the shaped line may run a fraction past the whole pixels.
        const int width = metrics.horizontalAdvance(link.text) + 2 + (link.clickable ? 18 : 0);
        // The second condition keeps a link that starts a line on that line however wide it is. In
        // an area 200 wide with links of 120 and 90, the second would run from 132 to 222, so it
        // wraps, or with a single line is left out along with all links after it.
        if (left + width > area.right() + 1 && left > area.left()) {
            // The next line, while the card has one; a link past the last line is left out.
            if (++line >= std::max(1, m_content.linkLines))
                break;
            left = area.left();
            y += linksHeight;
        }
        // A link wider than a whole line of its own shows cut with "…" rather than not at all.
        const int shown = std::min(width, area.width());
        laid.append({ QRect(left, y, shown, fonts.subtitleHeight + 2), link });
        left += shown + spacing;
    }
    return laid;
}

// The pointer leads into `parts`, so it is valid only as long as that layout lives. A link that is
// not clickable is passed over, and the click goes to the card.
const RecordCardLink* RecordCardDelegate::linkAt(const Layout& parts, QPoint position) const
{
    for (const auto& [rect, link] : parts.links) {
        if (link.clickable && rect.contains(position))
            return &link;
    }
    return nullptr;
}

// Draws exactly the links that `layOutLinks()` found room for. Without a links callback the list
// is empty and nothing is drawn.
void RecordCardDelegate::paintLinks(
    QPainter& painter, const Layout& parts, const QFont& font, std::optional<QPoint> hover) const
{
    const AppColorsExt& colors = appColors();
    const TextFonts& fonts = textFonts(font);
    painter.setFont(fonts.subtitle);
    for (const auto& [rect, link] : parts.links) {
        const bool hovered = hover && link.clickable && rect.contains(*hover);
        const QColor color = link.clickable ? (hovered ? colors.sage800 : colors.sage600) : colors.inkMuted;
        painter.setPen(color);
        // The 18 pixels are the ones `layOutLinks()` added for the pencil: 4 of gap and 14 of
        // icon. Change them together, or the pencil would leave the link's clickable rectangle.
        const QRect text = link.clickable ? rect.adjusted(0, 0, -18, 0) : rect;
        drawOneLineText(painter, text, Qt::AlignLeft | Qt::AlignVCenter, link.text);
        if (link.clickable) {
            const int size = 14;
            const QRect pencil(text.right() + 4, rect.center().y() - size / 2, size, size);
            painter.drawPixmap(pencil, iconPixmap(u"edit", color, size, painter.device()->devicePixelRatioF()));
        }
    }
}

// The order of the tests is the order of precedence: pill, buttons, field, links, then the card
// itself. A pill that is not clickable falls through, so a click on it activates the card.
RecordCardDelegate::Part RecordCardDelegate::partAt(
    const QRect& card, const QJsonObject& record, const QFont& font, QPoint position) const
{
    if (!card.contains(position))
        return Part::none;
    const Layout parts = layout(card, record, font);
    if (parts.pill.contains(position) && m_pillClickable)
        return Part::pill;
    if (buttonAt(parts, record, position))
        return Part::button;
    if (fieldWidthOf(record) > 0 && parts.trailingText.contains(position))
        return Part::trailing;
    if (linkAt(parts, position))
        return Part::link;
    // A card that cannot be activated gives `none` between its parts, and `editorEvent()` then
    // leaves the click to the view.
    return m_activatable ? Part::card : Part::none;
}

// A miss in the leading strip goes on to the other strip. A strip that was not laid out has an
// invalid rectangle and is skipped, so hidden buttons cannot be hit.
std::optional<ActionButtonStrip::Hit> RecordCardDelegate::buttonAt(
    const Layout& parts, const QJsonObject& record, QPoint at) const
{
    if (parts.leading.isValid()) {
        if (auto hit = m_leading.hitAt(parts.leading, record, at))
            return hit;
    }
    if (parts.buttons.isValid())
        return m_buttons.hitAt(parts.buttons, record, at);
    return std::nullopt;
}

RecordCardDelegate::Part RecordCardDelegate::partAt(const QModelIndex& index, QPoint position) const
{
    // A view may have different delegates for different rows, and this one answers only for its
    // own. The position has to be in viewport coordinates, as `visualRect()` is, and the view's
    // font stands in for the option's, since there is no option here.
    if (m_view->itemDelegateForIndex(index) != this)
        return Part::none;
    return partAt(cardOf(m_view->visualRect(index), index), cardRecord(index), m_view->font(), position);
}

// Gives an empty rectangle for an unknown key, for a link left out for lack of room and for a row
// drawn by another delegate, so callers should check it.
QRect RecordCardDelegate::linkRect(const QModelIndex& index, const QString& key) const
{
    if (m_view->itemDelegateForIndex(index) != this)
        return {};
    const Layout parts = layout(cardOf(m_view->visualRect(index), index), cardRecord(index), m_view->font());
    for (const auto& [rect, link] : parts.links) {
        if (link.key == key)
            return rect;
    }
    return {};
}

QSize RecordCardDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const
{
    // As narrow as the view allows: a card takes the width of the list.
    const int links = m_content.links ? linksHeight * std::max(1, m_content.linkLines) : 0;
    // Like the links' lines, the footer takes its height whether or not this record has anything
    // to put there, so the cards stay equally high.
    const int footer = m_content.footerLine ? footerHeight : 0;
    // Stacked lines beyond the one a subtitle takes make the card taller.
    const int stacked = m_content.stackedLines ? std::max(0, m_content.stackedLineCount - 1) * stackedLineHeight : 0;
    // Two link lines, a footer and three stacked lines make `cardHeight` plus two link lines, one
    // footer and two stacked lines. Rows after the first add the gap that `cardOf()` takes off
    // again.
    return { 0, cardHeight + links + footer + stacked + (index.row() > 0 && !m_content.joinedRows ? gap : 0) };
}

void RecordCardDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QJsonObject record = cardRecord(index);
    const Layout parts = layout(cardOf(option.rect, index), record, option.font);
    // Rows are counted in the model the index belongs to, so the last row is the last one shown.
    const bool lastRow = index.row() + 1 == index.model()->rowCount(index.parent());
    paintCard(*painter, parts, record, { index.row(), lastRow }, option.font, m_hover->positionOver(index));
}

// A card alone, or one row of joined rows: its share of the one card's outline, the outer corners only at the
// ends, and a divider above every row but the first.
void RecordCardDelegate::paintFrame(
    QPainter& painter, const QRect& card, std::pair<int, bool> row, bool hovered, bool tinted) const
{
    const AppColorsExt& colors = appColors();
    const auto [shownRow, lastRow] = row;
    // A tinted card takes the fill of the table's selected row.
    const QColor surface = tinted ? colors.sage50 : colors.surface;
    // Half a pixel inwards, a pen 1 wide covers whole pixels and the outline stays sharp and
    // inside the card.
    QRectF shape = QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5);
    if (!m_content.joinedRows) {
        paintOutlinedRoundedRect(painter, shape, radius, QPen(hovered ? colors.border : colors.borderSoft, 1), surface);
        return;
    }
    // An inner end is pushed 24 pixels past the card, so its rounded corners and its edge fall
    // outside the clip and only the straight sides remain. The first row keeps its top and the
    // last row its bottom.
    if (shownRow > 0)
        shape.setTop(shape.top() - 2 * radius);
    if (!lastRow)
        shape.setBottom(shape.bottom() + 2 * radius);
    painter.save();
    painter.setClipRect(card);
    // Joined rows share one outline, so hovering darkens the row's fill slightly, while a card on
    // its own gets a stronger border.
    const QColor fill = hovered ? blendColor(surface, colors.ink, 0.03) : surface;
    paintOutlinedRoundedRect(painter, shape, radius, QPen(colors.borderSoft, 1), fill);
    painter.restore();
    if (shownRow > 0) {
        painter.setPen(QPen(colors.borderSoft, 1));
        // The divider starts and ends a pixel inside the card so that it does not run over the
        // side outlines.
        painter.drawLine(QPointF(card.left() + 1, card.top() + 0.5), QPointF(card.right(), card.top() + 0.5));
    }
}

// The circle with its photo, text or icon.
void RecordCardDelegate::paintCircle(
    QPainter& painter, const QRect& at, const QJsonObject& record, int shownRow, const QFont& font) const
{
    QColor circle = m_content.circleColor ? m_content.circleColor(record, shownRow) : appColors().sage500;
    QColor mark = Qt::white;
    if (m_content.tintedCircle) {
        // The mark takes the colour before the alpha is set, so the icon or text stays opaque on
        // the light tint.
        mark = circle;
        circle.setAlphaF(m_content.circleTintAlpha);
    }
    painter.setBrush(circle);
    painter.drawEllipse(at);
    const QString circleText = m_content.circleText ? m_content.circleText(record) : QString();
    // The circle is already painted underneath, so while a photo cannot be drawn yet the colour
    // shows, with the text or icon on it.
    const bool photo = m_content.photo && paintRoundPhoto(painter, at, m_content.photo(record));
    if (photo) {
        // The picture stands for the record; no text or icon over it.
    } else if (!circleText.isEmpty()) {
        painter.setPen(mark);
        painter.setFont(pixelFont(font, 12, QFont::DemiBold));
        painter.drawText(at, Qt::AlignCenter, circleText);
    } else if (m_content.icon && !m_content.dot) {
        // The icon is inset by (40 - 22) / 2 = 9 on each side. This counts on a full circle, which
        // is why a dot is excluded above.
        const QRect icon = at.adjusted((circleSize - circleIconSize) / 2, (circleSize - circleIconSize) / 2,
            -(circleSize - circleIconSize) / 2, -(circleSize - circleIconSize) / 2);
        painter.drawPixmap(
            icon, iconPixmap(m_content.icon(record), mark, circleIconSize, painter.device()->devicePixelRatioF()));
    }
}

// Paints from the back to the front, the frame first because its fill covers the whole card. The
// painter's state is saved around it all, so nothing set here reaches the next item.
void RecordCardDelegate::paintCard(QPainter& painter, const Layout& parts, const QJsonObject& record,
    std::pair<int, bool> row, const QFont& font, std::optional<QPoint> hover) const
{
    const AppColorsExt& colors = appColors();
    const int shownRow = row.first;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    paintFrame(painter, parts.card, row, hover && m_activatable && parts.card.contains(*hover),
        m_content.highlighted && m_content.highlighted(record));

    // Drawing a divider leaves a pen set, which would give the circle an outline.
    painter.setPen(Qt::NoPen);
    if (m_content.circle)
        paintCircle(painter, parts.circle, record, shownRow, font);
    paintTexts(painter, parts, record, font);
    paintTrailing(painter, parts, record, font);
    paintLinks(painter, parts, font, hover);
    if (const auto pill = pillOf(record)) {
        // `layout()` has placed a rectangle on each of its paths whenever `pillOf()` gives a pill,
        // so `parts.pill` can be used without a check.
        BadgeColors pillColors = badgePill::colorsFor(pill->color);
        // A clickable pill darkens under the mouse.
        if (hover && m_pillClickable && parts.pill.contains(*hover))
            pillColors.fill.setAlphaF(0.24f);
        const QIcon icon = pill->icon.isEmpty() ? QIcon() : themedIcon(pill->icon, pillColors.text);
        badgePill::paint(painter, parts.pill, pill->label, pillColors, font, icon);
    } else if (parts.trailingIcon.isValid()) {
        painter.drawPixmap(parts.trailingIcon,
            iconPixmap(m_content.trailingIcon(record), colors.inkMuted, trailingIconSize,
                painter.device()->devicePixelRatioF()));
    }
    if (parts.buttons.isValid())
        m_buttons.paint(painter, parts.buttons, record, hover);
    if (parts.leading.isValid())
        m_leading.paint(painter, parts.leading, record, hover);
    painter.restore();
}

// The trailing text in the title's font; in a field's box it is read as a value the user may edit.
void RecordCardDelegate::paintTrailing(
    QPainter& painter, const Layout& parts, const QJsonObject& record, const QFont& font) const
{
    if (!parts.trailingText.isValid())
        return;
    const AppColorsExt& colors = appColors();
    QRect text = parts.trailingText;
    const bool field = fieldWidthOf(record) > 0;
    if (field) {
        paintOutlinedRoundedRect(
            painter, QRectF(text).adjusted(0.5, 0.5, -0.5, -0.5), 8, QPen(colors.border, 1), colors.surface);
        // Only the text moves in by 8 pixels on each side; the box just drawn keeps the full
        // rectangle, which is also the one that answers the click.
        text.adjust(8, 0, -8, 0);
    }
    // A value in a field reads in the field's own font.
    painter.setFont(field ? textFonts(font).base : textFonts(font).title);
    const QColor ink = m_content.trailingTextColor ? m_content.trailingTextColor(record) : QColor();
    painter.setPen(ink.isValid() ? ink : colors.ink);
    const QString value = m_content.trailingText ? m_content.trailingText(record) : QString();
    painter.drawText(text, (field ? Qt::AlignHCenter : Qt::AlignRight) | Qt::AlignVCenter, value);
}

void RecordCardDelegate::paintTitleBadges(
    QPainter& painter, const QRect& line, const QList<RecordCardBadge>& badges, const QFont& font) const
{
    // Serves the title's line and the subtitle's. The first badge that does not fit ends the row,
    // even if a later one is narrower: on a line of 100, badges of 60 and 40 need 60 + 6 + 40 =
    // 106, so only the first is drawn.
    int left = line.left();
    for (const RecordCardBadge& badge : badges) {
        const bool withIcon = !badge.icon.isEmpty();
        const QSize size = badgePill::size(font, badge.label, withIcon);
        // A badge that does not fit whole is left out rather than cut.
        if (left + size.width() > line.right() + 1)
            return;
        const QRect pill(QPoint(left, line.top() + (line.height() - size.height()) / 2), size);
        const BadgeColors colors = badgeColors(badge.tone);
        badgePill::paint(
            painter, pill, badge.label, colors, font, withIcon ? themedIcon(badge.icon, colors.text) : QIcon());
        left = pill.right() + 1 + spacing / 2;
    }
}

// Keeps the fonts and heights of one base font, so they are not measured anew for each card. The
// reference refers to that one entry, and a call with a different base font overwrites it, so do
// not hold it across such a call.
const RecordCardDelegate::TextFonts& RecordCardDelegate::textFonts(const QFont& base) const
{
    if (!m_textFonts || m_textFonts->base != base) {
        TextFonts fonts { base, pixelFont(base, 15, QFont::DemiBold), pixelFont(base, 13, QFont::Normal) };
        fonts.titleHeight = QFontMetrics(fonts.title).height();
        fonts.subtitleHeight = QFontMetrics(fonts.subtitle).height();
        m_textFonts = std::move(fonts);
    }
    return *m_textFonts;
}

void RecordCardDelegate::paintTexts(
    QPainter& painter, const Layout& parts, const QJsonObject& record, const QFont& font) const
{
    const QRect& area = parts.text;
    const AppColorsExt& colors = appColors();
    const QString subtitle = m_content.subtitle ? m_content.subtitle(record) : QString();
    const TextFonts& fonts = textFonts(font);
    const QFont& titleFont = fonts.title;
    const QFont& subtitleFont = fonts.subtitle;
    const int titleHeight = fonts.titleHeight;
    // Badges are asked for only when there is a subtitle, the same condition as in `textTop()`. If
    // the two differed, the texts would no longer be centred.
    const QList<RecordCardBadge> subtitleBadges = m_content.subtitleBadges && !subtitle.isEmpty()
        ? m_content.subtitleBadges(record)
        : QList<RecordCardBadge> {};
    const int subtitleHeight
        = subtitle.isEmpty() ? 0 : subtitleLineHeight(fonts.subtitleHeight, font, !subtitleBadges.isEmpty());
    const std::optional<double> progress = m_content.progress ? m_content.progress(record) : std::nullopt;
    const int top = textTop(area, record, font);

    const QString title = m_content.title ? m_content.title(record) : QString();
    painter.setFont(titleFont);
    painter.setPen(m_content.mutedTitle && m_content.mutedTitle(record) ? colors.inkMuted : colors.ink);
    // The same count that `textTop()` used, for the same width, so the title takes up exactly the
    // height set aside for it.
    const int titleLines = titleLineCount(record, titleFont, area.width());
    if (titleLines > 1) {
        paintBoardCardText(
            painter, QRect(area.left(), top, area.width(), titleLines * titleHeight), title, titleFont, titleLines);
    }
    const int titleAdvance = titleLines > 1
        ? area.width()
        : drawOneLineText(
            painter, QRect(area.left(), top, area.width(), titleHeight), Qt::AlignLeft | Qt::AlignVCenter, title);
    // Must leave the same gap of 2 as `layOutBesideTexts()`, or the pill would no longer be level
    // with the subtitle.
    const int subtitleTop = top + titleLines * titleHeight + 2;
    if (m_content.titleBadges && titleLines == 1)
        paintTitleBadges(painter,
            QRect(area.left() + titleAdvance + spacing, top, area.width(), titleHeight).intersected(area),
            m_content.titleBadges(record), font);
    // Stacked lines replace the subtitle, so the method ends here and a subtitle the record may
    // also have is not drawn.
    if (m_content.stackedLines) {
        paintStackedLines(painter, QRect(area.left(), subtitleTop, area.width(), 0), record, font);
        return;
    }
    // The limit is set only when a pill sits beside the subtitle. A wide pill may end left of the
    // text area, and the width is then 0.
    const int subtitleWidth = parts.subtitleRight ? std::max(0, *parts.subtitleRight - area.left()) : area.width();
    if (!subtitleBadges.isEmpty()) {
        paintTitleBadges(
            painter, QRect(area.left(), subtitleTop + 2, subtitleWidth, subtitleHeight - 2), subtitleBadges, font);
    } else if (!subtitle.isEmpty()) {
        painter.setFont(subtitleFont);
        painter.setPen(colors.inkMuted);
        drawOneLineText(painter, QRect(area.left(), subtitleTop, subtitleWidth, subtitleHeight - 2),
            Qt::AlignLeft | Qt::AlignVCenter, subtitle);
    }
    if (!progress)
        return;
    // The 2 is taken off because `subtitleHeight` already includes the gap. With a title from 10
    // to 30 and a subtitle line of 18, the bar starts at 32 - 2 + 18 + 4 = 52.
    const QRectF track(area.left(), subtitleTop - 2 + subtitleHeight + 4, area.width(), 4);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colors.borderSoft);
    painter.drawRoundedRect(track, 2, 2);
    painter.setBrush(colors.sage500);
    // The value is clamped so the bar stays within its track: 0.45 fills 90 of 200 pixels, and 1.3
    // fills all 200.
    painter.drawRoundedRect(
        QRectF(track.left(), track.top(), track.width() * std::clamp(*progress, 0.0, 1.0), track.height()), 2, 2);
}

// The stacked lines from the top of `first`, each one line high; a person's line leads with their avatar.
void RecordCardDelegate::paintStackedLines(
    QPainter& painter, const QRect& first, const QJsonObject& record, const QFont& font) const
{
    constexpr int avatarGap = 6;
    painter.setFont(textFonts(font).subtitle);
    int top = first.top();
    for (const RecordCardLine& line : m_content.stackedLines(record)) {
        // Only the left edge, top and width of `first` are used; its height is 0 when
        // `paintTexts()` calls this.
        QRect text(first.left(), top, first.width(), stackedLineHeight);
        if (line.person) {
            paintAvatar(painter, QRectF(text.left(), top, stackedLineHeight, stackedLineHeight), line.text, {});
            // The text starts after the avatar and its gap, and its right edge stays put, so a
            // long name is cut at the same place as the other lines.
            text.setLeft(text.left() + stackedLineHeight + avatarGap);
        }
        painter.setPen(appColors().inkMuted);
        drawOneLineText(painter, text, Qt::AlignLeft | Qt::AlignVCenter, line.text);
        top += stackedLineHeight;
    }
}

// Handles left clicks only. A press on an active part is claimed by returning true, but the signal
// is sent on release, and anything else is left to the view.
bool RecordCardDelegate::editorEvent(
    QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonRelease)
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton)
        return false;
    const QJsonObject record = cardRecord(index);
    const QRect card = cardOf(option.rect, index);
    const QPoint position = mouse->position().toPoint();
    const Part part = partAt(card, record, option.font, position);
    if (part == Part::none || event->type() == QEvent::MouseButtonPress)
        return part != Part::none;
    // `buttonAt()` and `linkAt()` are used without a check because `partAt()` has just found that
    // part with the same card, record and font. The temporary layout lives until the whole
    // statement ends, so the key it holds stays valid while the signal is sent. The trailing field
    // also passes its rectangle, in the coordinates of `option.rect`.
    if (part == Part::pill)
        Q_EMIT pillClicked(index);
    else if (part == Part::button)
        Q_EMIT actionTriggered(index, buttonAt(layout(card, record, option.font), record, position)->action->key);
    else if (part == Part::trailing)
        Q_EMIT trailingClicked(index, layout(card, record, option.font).trailingText);
    else if (part == Part::link)
        Q_EMIT actionTriggered(index, linkAt(layout(card, record, option.font), position)->key);
    else
        Q_EMIT cardActivated(index);
    return true;
}

bool RecordCardDelegate::helpEvent(
    QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (event->type() != QEvent::ToolTip)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const QJsonObject record = cardRecord(index);
    const Layout parts = layout(cardOf(option.rect, index), record, option.font);
    for (const auto& [rect, link] : parts.links) {
        // A link shows its tooltip whether or not it is clickable. Passing the link's rectangle
        // lets Qt hide the tooltip once the mouse leaves it.
        if (rect.contains(event->pos()) && !link.tooltip.isEmpty()) {
            QToolTip::showText(event->globalPos(), link.tooltip, view->viewport(), rect);
            return true;
        }
    }
    if (parts.leading.contains(event->pos()))
        return m_leading.showToolTip(*event, view->viewport(), parts.leading, record);
    // Without a button strip there is nothing more to explain, so a tooltip still showing from
    // another part is hidden and the event counts as handled.
    if (!parts.buttons.isValid()) {
        QToolTip::hideText();
        return true;
    }
    return m_buttons.showToolTip(*event, view->viewport(), parts.buttons, record);
}

} // namespace oravela

#include "moc_record_card_delegate.cpp"
