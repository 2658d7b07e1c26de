/*
 * Draws the history's entries as cards on a rail and turns clicks and tooltips on them into
 * actions. The geometry comes from one function, layout, computed anew from the item's rectangle,
 * the record and the font; painting, hit testing and tooltips all go through it, so what is drawn
 * and what reacts stay in step. Nothing is cached per row: the delegate keeps only the highlighted
 * key, the forms tab switch, the hover tracker and references to the clock and the view. Clicks on
 * attachments open them directly, while the other parts emit a signal for the owner to act on.
 */
#include "features/clinical_history/widgets/history_timeline_delegate.h"

#include "core/json/json_read.h"
#include "core/theme/app_colors.h"
#include "core/theme/pixel_font.h"
#include "core/time/service_instant.h"
#include "core/widgets/data/badge_pill.h"
#include "core/widgets/data/item_hover_tracker.h"
#include "core/widgets/data/json_record_model.h"
#include "core/widgets/data/one_line_text.h"
#include "core/widgets/files/record_attachment_dots.h"
#include "core/widgets/files/record_attachment_opener.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/outlined_rounded_rect.h"
#include "features/clinical_history/models/history_entries.h"
#include "features/clinical_history/models/record_actions.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QJsonArray>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace oravela {

namespace {

// The vertical values are used both by layout, which places the lines, and by sizeHint, which
// reserves the height for them. The steps written as a plain 8 in those two functions belong to
// the same sum.
constexpr int timelineCardPaddingLeft = 16;
constexpr int timelineCardPaddingRight = 12;
constexpr int timelineCardPaddingY = 10;
constexpr int timelineLineGap = 4;
constexpr int timelineBadgeGap = 4;
constexpr int timelineRightMargin = 8;
constexpr int timelineCircleIcon = 18;
constexpr int timelineChevronSize = 14;
constexpr int timelineDotSize = 34;
constexpr int timelineDotGap = 4;
constexpr int timelineDotIcon = 18;
constexpr int timelineTitleButton = 24;
constexpr int timelineTitleButtonIcon = 18;

QJsonObject timelineRecord(const QModelIndex& index) { return index.data(JsonRecordModel::RecordRole).toJsonObject(); }

QFont infoFont(const QFont& base) { return pixelFont(base, 12, QFont::Normal); }
QFont titleFont(const QFont& base) { return pixelFont(base, 14, QFont::DemiBold); }

QString originLabelOf(const QJsonObject& record) { return historyOriginLabel(medicalRecordOrigin(record)); }

bool isAutomatic(const QJsonObject& record) { return readBool(record, u"automatic"); }

QList<QJsonObject> attachmentsOf(const QJsonObject& record) { return readList(record, u"attachments"); }

bool hasActionsMenu(const QJsonObject& record)
{
    return recordOffersActionsMenu(HistoryEntry { readText(record, u"history_key"), record });
}

// The origin chip of a movable entry: the pill with its tag and a chevron after its label; else a plain badge.
QSize originChipSize(const QFont& font, const QJsonObject& record)
{
    const bool movable = readBool(record, u"history_movable");
    const QSize pill = badgePill::size(font, originLabelOf(record), movable);
    // The chip is 14 − 2 = 12 px wider than its pill. paintBadges takes the same 12 px off again
    // to find the pill inside the chip, so the two expressions must change together.
    return movable ? pill + QSize(timelineChevronSize - 2, 0) : pill;
}

} // namespace

// The type's icon and colours, from the theme's colour set; an automatic entry looks automatic whatever its type.
HistoryTimelineDelegate::Style HistoryTimelineDelegate::styleOf(const QJsonObject& record)
{
    const AppColorsExt& colors = appColors();
    if (readBool(record, u"automatic"))
        return { QStringLiteral("smart_toy"), withOpacity(colors.info, 0.14), colors.info };
    const QString type = readText(record, u"record_type");
    if (type == u"evolution")
        return { QStringLiteral("description"), colors.sage50, colors.sage800 };
    if (type == u"note")
        return { QStringLiteral("sticky_note_2"), colors.gold50, colors.gold600 };
    if (type == u"anamnesis")
        return { QStringLiteral("assignment"), colors.blue50, colors.blue700 };
    if (type == u"documento")
        return { QStringLiteral("picture_as_pdf"), colors.gold50, colors.gold700 };
    if (type == u"agendamento")
        return { QStringLiteral("vaccines"), withOpacity(colors.success, 0.14), colors.success };
    if (type == u"formulario")
        return { QStringLiteral("fact_check_outlined"), colors.blue50, colors.blue700 };
    // A type that matches none of the above, or is absent, still gets a usable style: a muted
    // circle.
    return { QStringLiteral("circle"), colors.borderSoft, colors.inkMuted };
}

// The clock is held by reference and read at each layout, so it must outlive the delegate. The
// view is the delegate's parent and is also used for repainting, for hover and as the parent of
// the attachment dialogs.
HistoryTimelineDelegate::HistoryTimelineDelegate(const ClinicClock& clock, QAbstractItemView* view)
    : QStyledItemDelegate(view)
    , m_clock(clock)
    , m_view(view)
    , m_hover(new ItemHoverTracker(
          view,
          [this](const QModelIndex& index, QPoint position) {
              // The rail and the space around the card count as outside. The rectangle is asked of
              // the view at each call, so it follows scrolling and resizing.
              return partAt(m_view->visualRect(index), index, position, m_view->font()) != Part::none;
          },
          this))
{
}

// The delegate knows keys, not rows, so it repaints the whole viewport; that covers both the card
// that gains the highlight and the one that loses it.
void HistoryTimelineDelegate::setHighlightedKey(const QString& key)
{
    m_highlighted = key;
    m_view->viewport()->update();
}

QString HistoryTimelineDelegate::infoText(const QJsonObject& record, const ClinicClock& clock)
{
    const auto at = serviceClinicTime(record.value(u"recorded_at"), clock);
    // Without a time the author is left out as well, and layout then gives the info line no width.
    if (!at)
        return {};
    QString info = at->toString(QStringLiteral("dd/MM/yyyy HH:mm"));
    const QString author = readMap(record, u"author").value(u"name").toString();
    if (!author.isEmpty())
        info += QStringLiteral(" · Criado por ") + author;
    return info;
}

QString HistoryTimelineDelegate::editsText(qint64 edits)
{
    return QStringLiteral("· editado %1x · ver alterações").arg(edits);
}

// Places the parts from top to bottom: info line, title line, badge row. A part the entry doesn't
// have keeps its default rectangle, which is invalid, and callers test isValid before they draw or
// hit it.
HistoryTimelineDelegate::Layout HistoryTimelineDelegate::layout(
    const QRect& item, const QJsonObject& record, const QFont& font) const
{
    Layout parts;
    parts.circle = QRect(item.left(), item.top(), railWidth, railWidth);
    // QRect built from two points includes both, so right and bottom are the last pixels inside.
    // An item 400 px wide starting at x = 0 has its card from 44 to 391, and the texts run from 60
    // to 379.
    parts.card = QRect(QPoint(item.left() + railWidth + 10, item.top()),
        QPoint(item.right() - timelineRightMargin, item.bottom() - gap));
    const int left = parts.card.left() + timelineCardPaddingLeft;
    const int right = parts.card.right() - timelineCardPaddingRight;
    const QFontMetrics info(infoFont(font));
    int y = parts.card.top() + timelineCardPaddingY;
    const QString infoLine = infoText(record, m_clock);
    const qint64 edits = readInt(record, u"edits");
    // Measured a little wide: a line cut one pixel short would end in an ellipsis.
    const int infoWidth = infoLine.isEmpty() ? 0 : edits > 0 ? info.horizontalAdvance(infoLine) + 4 : right - left;
    // The info line takes the full width when nothing follows it, its own text width when the
    // edits link comes after it, and no width when it is empty.
    parts.info = QRect(left, y, std::min(infoWidth, right - left), info.height());
    if (edits > 0) {
        const int start = infoLine.isEmpty() ? left : parts.info.right() + 1 + timelineLineGap;
        // A narrow card can leave no room here. If the info line already fills the row, start is 4
        // px past right, the width becomes −4 and the rectangle is invalid, so the link is neither
        // painted nor clickable.
        parts.edits
            = QRect(start, y, std::min(info.horizontalAdvance(editsText(edits)) + 4, right - start), info.height());
    }
    y += info.height() + timelineLineGap;
    const QFontMetrics title(titleFont(font));
    parts.title = QRect(left, y, right - left, title.height());
    // The entry's buttons sit at the title's end, centred on its line; the title gives way to them.
    const int buttonTop = y + (title.height() - timelineTitleButton) / 2;
    // One past the last usable pixel; each button moves it left by its own width. With right at
    // 379, an editable entry with a menu gets the menu button at 356 to 379, the pencil at 330 to
    // 353, and a title that ends at 326.
    int buttonsLeft = right + 1;
    // An answered form has no menu: its answers, and the tab where forms are sent, are one click away.
    if (historyEntryKind(HistoryEntry { readText(record, u"history_key"), record }) == u"form") {
        if (m_formsTab) {
            buttonsLeft -= timelineTitleButton;
            parts.formsTabButton = QRect(buttonsLeft, buttonTop, timelineTitleButton, timelineTitleButton);
            buttonsLeft -= 2;
        }
        buttonsLeft -= timelineTitleButton;
        parts.answersButton = QRect(buttonsLeft, buttonTop, timelineTitleButton, timelineTitleButton);
    }
    if (hasActionsMenu(record)) {
        buttonsLeft -= timelineTitleButton;
        parts.actionsButton = QRect(buttonsLeft, buttonTop, timelineTitleButton, timelineTitleButton);
    }
    if (readBool(record, u"history_editable")) {
        buttonsLeft -= timelineTitleButton + 2;
        parts.editButton = QRect(buttonsLeft, buttonTop, timelineTitleButton, timelineTitleButton);
    }
    // On a very narrow card the buttons may reach past the left edge; max keeps the title's
    // rectangle from turning inside out.
    parts.title.setRight(std::max(left, buttonsLeft - 4));
    y += title.height() + 8;
    const QString type = recordTypeLabel(readOptionalText(record, u"record_type"));
    const QSize typeSize = badgePill::size(font, type);
    parts.typeBadge = QRect(QPoint(left, y), typeSize);
    // right() is the last pixel inside the badge, hence the + 1 before the gap. Each badge starts
    // where the one before it ended, so the origin moves left when there is no automatic badge.
    int x = parts.typeBadge.right() + 1 + timelineBadgeGap;
    if (isAutomatic(record)) {
        parts.automaticBadge = QRect(QPoint(x, y), badgePill::size(font, QStringLiteral("Automática")));
        x = parts.automaticBadge.right() + 1 + timelineBadgeGap;
    }
    parts.origin = QRect(QPoint(x, y), originChipSize(font, record));
    const qsizetype files = readArray(record, u"attachments").size();
    const qsizetype dots = std::min<qsizetype>(files, maxDots);
    // The extra circle exists only when files are left over: three files give three dots, four
    // give three dots and "+1".
    const qsizetype circles = dots + (files > dots ? 1 : 0);
    // Aligns the circles to the right edge, with no gap after the last. Five files make four
    // circles: with right at 379 they start at 232, 270, 308 and 346, and the last ends exactly at
    // 379.
    int dotX = right + 1 - int(circles) * (timelineDotSize + timelineDotGap) + timelineDotGap;
    for (qsizetype i = 0; i < circles; ++i) {
        const QRect circle(dotX, y, timelineDotSize, timelineDotSize);
        if (i < dots)
            parts.dots.append(circle);
        else
            parts.more = circle;
        dotX += timelineDotSize + timelineDotGap;
    }
    return parts;
}

// Gives an invalid rectangle for a part this entry doesn't have, so a caller that anchors a menu
// to it should ask only for parts known to be there.
QRect HistoryTimelineDelegate::partRect(const QRect& item, const QModelIndex& index, Part part, const QFont& font) const
{
    const Layout parts = layout(item, timelineRecord(index), font);
    switch (part) {
    case Part::card:
        return parts.card;
    case Part::editsLink:
        return parts.edits;
    case Part::origin:
        return parts.origin;
    case Part::attachment:
        return parts.dots.isEmpty() ? QRect() : parts.dots.front();
    case Part::moreAttachments:
        return parts.more;
    case Part::editButton:
        return parts.editButton;
    case Part::actionsButton:
        return parts.actionsButton;
    case Part::answersButton:
        return parts.answersButton;
    case Part::formsTabButton:
        return parts.formsTabButton;
    case Part::none:
        break;
    }
    return {};
}

// Tests the small parts before falling back to the card they lie on; with the card first, no link
// or button could ever be hit.
HistoryTimelineDelegate::Part HistoryTimelineDelegate::partAt(
    const QRect& item, const QModelIndex& index, QPoint position, const QFont& font) const
{
    const QJsonObject record = timelineRecord(index);
    const Layout parts = layout(item, record, font);
    if (!parts.card.contains(position))
        return Part::none;
    if (parts.edits.isValid() && parts.edits.contains(position))
        return Part::editsLink;
    if (parts.editButton.isValid() && parts.editButton.contains(position))
        return Part::editButton;
    if (parts.actionsButton.isValid() && parts.actionsButton.contains(position))
        return Part::actionsButton;
    if (parts.answersButton.isValid() && parts.answersButton.contains(position))
        return Part::answersButton;
    if (parts.formsTabButton.isValid() && parts.formsTabButton.contains(position))
        return Part::formsTabButton;
    // A fixed origin is no target of its own: a click on it falls through to the card and opens
    // the entry.
    if (readBool(record, u"history_movable") && parts.origin.contains(position))
        return Part::origin;
    if (dotAt(parts, position) >= 0)
        return Part::attachment;
    if (parts.more.isValid() && parts.more.contains(position))
        return Part::moreAttachments;
    return Part::card;
}

// Dots are laid out in the order of the record's attachments, so the index found here also picks
// the file.
int HistoryTimelineDelegate::dotAt(const Layout& parts, QPoint position) const
{
    for (qsizetype i = 0; i < parts.dots.size(); ++i)
        if (parts.dots.at(i).contains(position))
            return int(i);
    return -1;
}

QSize HistoryTimelineDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    // Every entry is as tall as the others, so a long history is laid out without measuring each one.
    const int info = QFontMetrics(infoFont(option.font)).height();
    const int title = QFontMetrics(titleFont(option.font)).height();
    // The badge row is as tall as an attachment dot, whether or not the entry has files.
    const int badges = std::max(badgePill::minimumSize(option.font).height(), timelineDotSize);
    // Repeats the vertical steps of layout plus the gap below the card. With an info line of 15
    // px, a title of 17 and a badge row of 34, the height is 20 + 15 + 4 + 17 + 8 + 34 + 8 = 106.
    // A step changed in one place only would clip the badge row or leave a blank strip. Only the
    // height is measured; the width is given as 0.
    return { 0, 2 * timelineCardPaddingY + info + timelineLineGap + title + 8 + badges + gap };
}

// Draws everything itself without calling the base class, so selection and focus leave no mark on
// the card.
void HistoryTimelineDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QJsonObject record = timelineRecord(index);
    const Layout parts = layout(option.rect, record, option.font);
    // The pen, brush, font and render hint change below, and restore keeps them from reaching
    // whatever is painted next with this painter.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    paintRail(*painter, parts, index, record);
    // The card's fill has to come before the texts, buttons and badges that lie on it, or it would
    // cover them.
    paintCard(*painter, parts, record, readText(record, u"history_key"));
    paintTexts(*painter, parts, record, option.font);
    paintTitleButtons(*painter, parts, m_hover->positionOver(index));
    paintBadges(*painter, parts, record, option.font, m_hover->positionOver(index));
    paintAttachments(*painter, parts, record, option.font);
    painter->restore();
}

void HistoryTimelineDelegate::paintRail(
    QPainter& painter, const Layout& parts, const QModelIndex& index, const QJsonObject& record) const
{
    const AppColorsExt& colors = appColors();
    const Style style = styleOf(record);
    // The line runs from under the circle through the gap to the item's last pixel, where the next
    // circle begins. In an item 106 px high at y = 0 the circle ends at 33, the card at 97, and
    // the line covers 34 to 105. The last row has nothing to connect to and gets none.
    if (index.row() + 1 < index.model()->rowCount()) {
        painter.fillRect(QRect(parts.circle.center().x() - 1, parts.circle.bottom() + 1, 2,
                             parts.card.bottom() + gap - parts.circle.bottom()),
            colors.border);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(style.background);
    painter.drawEllipse(parts.circle);
    const int inset = (railWidth - timelineCircleIcon) / 2;
    painter.drawPixmap(parts.circle.adjusted(inset, inset, -inset, -inset),
        iconPixmap(style.icon, style.foreground, timelineCircleIcon, painter.device()->devicePixelRatioF()));
}

void HistoryTimelineDelegate::paintCard(
    QPainter& painter, const Layout& parts, const QJsonObject& record, const QString& key) const
{
    const AppColorsExt& colors = appColors();
    const Style style = styleOf(record);
    // The empty check matters: with no highlight set, an entry whose key reads as empty would
    // otherwise match.
    const bool highlighted = !m_highlighted.isEmpty() && key == m_highlighted;
    const QRectF box = QRectF(parts.card).adjusted(1, 1, -1, -1);
    // Filled rather than stroked: a history paints many cards per frame.
    if (highlighted) {
        paintOutlinedRoundedRect(painter, box, 10, QPen(colors.gold400, 2), colors.gold50);
    } else {
        painter.setPen(Qt::NoPen);
        // Scales the alpha the background already has instead of replacing it: an opaque colour is
        // drawn at 0.35, one at 0.14 at about 0.049. Otherwise the translucent styles would come
        // out stronger on the card than on the rail.
        painter.setBrush(withOpacity(style.background, style.background.alphaF() * 0.35));
        painter.drawRoundedRect(box, 10, 10);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(style.foreground);
    painter.drawRoundedRect(QRectF(box.left(), box.top() + 6, 4, box.height() - 12), 2, 2);
}

void HistoryTimelineDelegate::paintTexts(
    QPainter& painter, const Layout& parts, const QJsonObject& record, const QFont& font) const
{
    const AppColorsExt& colors = appColors();
    painter.setFont(infoFont(font));
    if (parts.info.width() > 0) {
        painter.setPen(colors.inkMuted);
        drawOneLineText(painter, parts.info, Qt::AlignLeft | Qt::AlignVCenter, infoText(record, m_clock));
    }
    if (parts.edits.isValid()) {
        // The underline goes on a copy of the info font, and the title sets its own font
        // afterwards, so neither line affects the other.
        QFont link = infoFont(font);
        link.setUnderline(true);
        painter.setFont(link);
        painter.setPen(colors.blue700);
        drawOneLineText(painter, parts.edits, Qt::AlignLeft | Qt::AlignVCenter, editsText(readInt(record, u"edits")));
    }
    const QString title = readText(record, u"title");
    painter.setFont(titleFont(font));
    painter.setPen(colors.ink);
    // Each line shaped once: eliding and then drawing shaped it twice.
    drawOneLineText(
        painter, parts.title, Qt::AlignLeft | Qt::AlignVCenter, title.isEmpty() ? QStringLiteral("Registro") : title);
}

void HistoryTimelineDelegate::paintBadges(QPainter& painter, const Layout& parts, const QJsonObject& record,
    const QFont& font, std::optional<QPoint> hover) const
{
    const bool automatic = isAutomatic(record);
    badgePill::paint(painter, parts.typeBadge, recordTypeLabel(readOptionalText(record, u"record_type")),
        badgeColors(automatic ? BadgeTone::info : BadgeTone::neutral), font);
    if (automatic)
        badgePill::paint(
            painter, parts.automaticBadge, QStringLiteral("Automática"), badgeColors(BadgeTone::info), font);
    const bool movable = readBool(record, u"history_movable");
    BadgeColors origin = badgeColors(movable ? BadgeTone::sage : BadgeTone::neutral);
    // Only a movable origin reacts to the pointer, in line with partAt, which reports the origin
    // only for movable entries.
    if (movable && hover && parts.origin.contains(*hover))
        origin.fill = origin.fill.darker(110);
    // A movable origin is a chip: the pill with a chevron in its right padding.
    const QRect pill = movable ? parts.origin.adjusted(0, 0, -(timelineChevronSize - 2), 0) : parts.origin;
    // The pill alone would end 12 px short of the chip. This fill covers the whole chip first, so
    // the chevron lies on the same colour as the label.
    if (movable) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(origin.fill);
        painter.drawRoundedRect(QRectF(parts.origin), parts.origin.height() / 2.0, parts.origin.height() / 2.0);
    }
    // Only the chip that moves the entry carries the tag; a fixed origin is a plain badge.
    badgePill::paint(painter, pill, originLabelOf(record), origin, font,
        movable ? themedIcon(QStringLiteral("sell"), origin.text) : QIcon());
    if (movable) {
        // Starts 8 px before the pill's right edge and so overlaps its padding, which is why it is
        // painted after the pill. At 14 px wide it ends 7 px before the chip's own right edge.
        const QRect chevron(pill.right() - 8, parts.origin.center().y() - timelineChevronSize / 2 + 1,
            timelineChevronSize, timelineChevronSize);
        painter.drawPixmap(chevron,
            iconPixmap(QStringLiteral("expand_more"), origin.text, timelineChevronSize,
                painter.device()->devicePixelRatioF()));
    }
}

void HistoryTimelineDelegate::paintTitleButtons(
    QPainter& painter, const Layout& parts, std::optional<QPoint> hover) const
{
    const AppColorsExt& colors = appColors();
    const qreal ratio = painter.device()->devicePixelRatioF();
    const int inset = (timelineTitleButton - timelineTitleButtonIcon) / 2;
    // Needs no record: layout has already decided which buttons exist, and an invalid rectangle
    // skips one. A new button needs an entry here and its place in layout, partAt, partRect,
    // editorEvent and helpEvent.
    const std::pair<QRect, QStringView> buttons[] = {
        { parts.editButton, u"edit" },
        { parts.actionsButton, u"more_vert" },
        { parts.answersButton, u"visibility" },
        { parts.formsTabButton, u"checklist" },
    };
    for (const auto& [box, icon] : buttons) {
        if (!box.isValid())
            continue;
        if (hover && box.contains(*hover)) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(blendColor(colors.surface, colors.ink, 0.08));
            painter.drawEllipse(box);
        }
        painter.drawPixmap(box.adjusted(inset, inset, -inset, -inset),
            iconPixmap(icon, colors.inkMuted, timelineTitleButtonIcon, ratio));
    }
}

void HistoryTimelineDelegate::paintAttachments(
    QPainter& painter, const Layout& parts, const QJsonObject& record, const QFont& font) const
{
    // Without dots there is no "+k" circle either, since that one appears only once the dots are
    // used up.
    if (parts.dots.isEmpty())
        return;
    const QJsonArray attachments = readArray(record, u"attachments");
    // The texts and badges before this may have left a pen set, which would outline the circles.
    painter.setPen(Qt::NoPen);
    const int inset = (timelineDotSize - timelineDotIcon) / 2;
    for (qsizetype i = 0; i < parts.dots.size(); ++i) {
        const AttachmentStyle style = attachmentStyle(readText(attachments.at(i).toObject(), u"mime_type"));
        QColor fill = style.color;
        fill.setAlphaF(0.14F);
        painter.setBrush(fill);
        painter.drawEllipse(parts.dots.at(i));
        painter.drawPixmap(parts.dots.at(i).adjusted(inset, inset, -inset, -inset),
            iconPixmap(style.icon, style.color, timelineDotIcon, painter.device()->devicePixelRatioF()));
    }
    if (!parts.more.isValid())
        return;
    painter.setBrush(QColor(0xF1, 0xED, 0xE4));
    painter.drawEllipse(parts.more);
    // The pen was switched off for the circles, and text drawn without a pen would not show.
    painter.setPen(QColor(0x6F, 0x78, 0x73));
    painter.setFont(pixelFont(font, 13, QFont::Bold));
    // Counts only the files without a dot: five attachments with three dots give "+2".
    painter.drawText(parts.more, Qt::AlignCenter, QStringLiteral("+%1").arg(attachments.size() - parts.dots.size()));
}

// A left press on the card is accepted without acting, and the part under the pointer at release
// decides what happens. Events outside the card, from other buttons or of other types return false
// and stay with the view.
bool HistoryTimelineDelegate::editorEvent(
    QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonRelease)
        return false;
    // The cast holds because the check above lets only mouse presses and releases through.
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton)
        return false;
    const Part part = partAt(option.rect, index, mouse->position().toPoint(), option.font);
    if (part == Part::none || event->type() == QEvent::MouseButtonPress)
        return part != Part::none;
    const QJsonObject record = timelineRecord(index);
    const QString key = readText(record, u"history_key");
    if (part == Part::attachment) {
        // partAt says only that some dot was hit, so the layout is computed once more to learn
        // which one.
        const int dot = dotAt(layout(option.rect, record, option.font), mouse->position().toPoint());
        previewRecordAttachment(m_view, attachmentsOf(record).value(dot));
    } else if (part == Part::moreAttachments)
        showAttachmentListDialog(m_view, attachmentsOf(record));
    else if (part == Part::editsLink)
        Q_EMIT versionsRequested(key);
    else if (part == Part::origin)
        Q_EMIT originMenuRequested(key, partRect(option.rect, index, Part::origin, option.font));
    else if (part == Part::editButton)
        Q_EMIT editRequested(key);
    else if (part == Part::actionsButton)
        Q_EMIT actionsMenuRequested(key, partRect(option.rect, index, Part::actionsButton, option.font));
    else if (part == Part::answersButton)
        Q_EMIT answersRequested(key);
    else if (part == Part::formsTabButton)
        Q_EMIT formsTabRequested();
    else
        Q_EMIT openRequested(key);
    return true;
}

// Answers tooltip requests from the same rectangles as the clicks. The tip on the "+k" circle
// gives the total, not the remainder: with five files the circle reads "+2" and the tip speaks of
// 5.
bool HistoryTimelineDelegate::helpEvent(
    QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (event->type() != QEvent::ToolTip)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const QJsonObject record = timelineRecord(index);
    const Layout parts = layout(option.rect, record, option.font);
    const QList<QJsonObject> attachments = attachmentsOf(record);
    QString tip;
    if (const int dot = dotAt(parts, event->pos()); dot >= 0) {
        const QJsonObject& attachment = attachments.at(dot);
        tip = readText(attachment, u"name", attachmentStyle(readText(attachment, u"mime_type")).label);
    } else if (parts.more.isValid() && parts.more.contains(event->pos()))
        tip = QStringLiteral("Ver todos os %1 anexos").arg(attachments.size());
    else if (parts.editButton.isValid() && parts.editButton.contains(event->pos()))
        tip = QStringLiteral("Editar");
    else if (parts.actionsButton.isValid() && parts.actionsButton.contains(event->pos()))
        tip = QStringLiteral("Mais ações");
    else if (parts.answersButton.isValid() && parts.answersButton.contains(event->pos()))
        tip = QStringLiteral("Ver respostas");
    else if (parts.formsTabButton.isValid() && parts.formsTabButton.contains(event->pos()))
        tip = QString::fromUtf8("Ir para a aba Formulários");
    // Parts without a tip, such as the title or the badges, hide one still showing from a
    // neighbouring button. Returning true marks the request as handled, so the base class doesn't
    // look for a tip of its own.
    if (tip.isEmpty()) {
        QToolTip::hideText();
        return true;
    }
    QToolTip::showText(event->globalPos(), tip, view->viewport());
    return true;
}

} // namespace oravela

#include "moc_history_timeline_delegate.cpp"
