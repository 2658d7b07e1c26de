/*
 * Draws the rows of a list and tells what a click on them hit, both from the same rectangles, so
 * that the picture and the hit areas agree. layout() turns an item's roles into those rectangles
 * afresh for each paint, click, tip or query. rowHeight() has to add up the same parts as layout()
 * places, or rows would be too low for their contents. A left press stores its row in m_pressed,
 * and the release that follows sends a signal only on that same row. Text and button heights are
 * cached, as they are asked of every row.
 */
#include "features/document_folders/document_library_row_delegate.h"

#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/widgets/data/item_hover_tracker.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>

namespace oravela {

namespace {

// The measures of DocumentLibraryTile's layout: margins 10, 6, 4, 6; 8 between parts; a 20 px icon; a 14 px
// check box where the check box widget sits.
constexpr int leftMargin = 10;
constexpr int rightMargin = 4;
constexpr int verticalMargin = 6;
constexpr int spacing = 8;
constexpr int iconSize = 20;
// Wider than the box drawn in it: paint() draws a 14 by 14 square at the left, and the 8 px beside
// it still count as the check box for a click. hitAt() tells a check box from an icon by this
// size, so it must not become iconSize by iconSize.
constexpr QSize checkSize(22, 14);
constexpr int titlePixels = 14;
constexpr int subtitlePixels = 12;

QFont sized(QFont font, int pixels)
{
    font.setPixelSize(pixels);
    return font;
}

// The gap is part of the item but not of its tile, so a click in it hits nothing. An item 45 px
// high at y = 100 has a 43 px tile from y = 102, unless it is row 0, whose tile fills it.
QRect tileRect(const QRect& item, const QModelIndex& index)
{
    return item.adjusted(0, index.row() > 0 ? DocumentLibraryRowDelegate::gap : 0, 0, 0);
}

// Only whether the role is set counts: Qt::Unchecked is a valid value too, so an unchecked row
// keeps its box.
bool hasCheck(const QModelIndex& index) { return index.data(Qt::CheckStateRole).isValid(); }

} // namespace

DocumentLibraryRowDelegate::Button DocumentLibraryRowDelegate::menuButton(QString toolTip)
{
    // The tool button of DocumentLibraryTile's menu.
    return { menuKey, QStringLiteral("more_vert"), std::move(toolTip), QSize(24, 23), 16, false };
}

// The tracker's test calls partAt(), which reads m_view and m_buttons; both are declared before
// m_hover and so are set by then.
DocumentLibraryRowDelegate::DocumentLibraryRowDelegate(QAbstractItemView* view, QList<Button> buttons)
    : QStyledItemDelegate(view)
    , m_view(view)
    , m_buttons(std::move(buttons))
    , m_hover(new ItemHoverTracker(
          view, [this](const QModelIndex& index, QPoint position) { return partAt(index, position) != Part::none; },
          this))
{
}

// The pointer leads into m_buttons, which must therefore not change after construction: layouts
// and hits carry it along. An unknown key gives null, and of two buttons with one key the first is
// found.
const DocumentLibraryRowDelegate::Button* DocumentLibraryRowDelegate::button(const QString& key) const
{
    for (const Button& each : m_buttons) {
        if (each.key == key)
            return &each;
    }
    return nullptr;
}

// Keeps the order of the role's list. A key without a button is skipped and takes up no room.
QList<const DocumentLibraryRowDelegate::Button*> DocumentLibraryRowDelegate::buttonsOf(const QModelIndex& index) const
{
    QList<const Button*> shown;
    for (const QString& key : index.data(ButtonsRole).toStringList()) {
        if (const Button* each = button(key))
            shown.append(each);
    }
    return shown;
}

// Works inwards from both ends: the icon or check box from the left, the buttons from the right,
// and the title gets what lies between. `item` is the whole item, gap included.
DocumentLibraryRowDelegate::Layout DocumentLibraryRowDelegate::layout(const QRect& item, const QModelIndex& index) const
{
    Layout parts;
    parts.tile = tileRect(item, index);
    const QRect inner = parts.tile.adjusted(leftMargin, verticalMargin, -rightMargin, -verticalMargin);
    // Centred as a box layout centres: the odd pixel goes below.
    const auto centred = [&inner](int height) { return inner.top() + (inner.height() - height) / 2; };
    const QSize lead = hasCheck(index) ? checkSize : QSize(iconSize, iconSize);
    parts.lead = QRect(QPoint(inner.left(), centred(lead.height())), lead);
    // QRect::right() is the last pixel inside, so the edge is one past it. With the edge at 296, a
    // 24 px button covers 272 to 295 and the next part has to end before 264. Without buttons the
    // text runs to the edge itself.
    int right = inner.right() + 1;
    const QList<const Button*> shown = buttonsOf(index);
    // Placed from the last to the first, as the last one sits at the edge; prepending keeps the
    // list in reading order.
    for (auto each = shown.crbegin(); each != shown.crend(); ++each) {
        const QSize size = (*each)->size;
        const QRect rect(QPoint(right - size.width(), centred(size.height())), size);
        parts.buttons.prepend({ *each, rect });
        right = rect.left() - spacing;
    }
    const int left = parts.lead.right() + 1 + spacing;
    const int titleHeight = lineHeights().title;
    const bool subtitled = !index.data(SubtitleRole).toString().isEmpty();
    const int subtitleHeight = subtitled ? lineHeights().subtitle : 0;
    // Title and subtitle are centred as one block. A lone 17 px title beside the 20 px icon starts
    // 1 px down and leaves 2 px below.
    const int top = centred(titleHeight + subtitleHeight);
    // In a very narrow view the buttons can reach past the left end of the text; the width then
    // stays at 0 instead of turning negative.
    parts.title = QRect(left, top, qMax(0, right - left), titleHeight);
    // Without a subtitle the rectangle stays a default QRect, which is not valid and contains no
    // point; paint() and helpEvent() both rely on that.
    if (subtitled)
        parts.subtitle = QRect(left, top + titleHeight, parts.title.width(), subtitleHeight);
    return parts;
}

// The font is kept beside the heights, so a change of the view's font is noticed at the next call
// and nobody has to clear the cache.
const DocumentLibraryRowDelegate::LineHeights& DocumentLibraryRowDelegate::lineHeights() const
{
    const QFont& font = m_view->font();
    if (!m_lineHeights || m_lineHeights->font != font) {
        m_lineHeights = LineHeights { font, QFontMetrics(sized(font, titlePixels)).height(),
            QFontMetrics(sized(font, subtitlePixels)).height() };
    }
    return *m_lineHeights;
}

// The height of the tallest known button, or 0 for an empty list or unknown keys, which leaves the
// row to its text and icon. Entries are not dropped, since the buttons stay as the constructor got
// them.
int DocumentLibraryRowDelegate::buttonsHeight(const QStringList& keys) const
{
    // Rows sharing one list of keys are told at once, without hashing the keys again.
    if (m_lastButtons && m_lastButtons->first == keys)
        return m_lastButtons->second;
    auto found = m_buttonsHeights.constFind(keys);
    if (found == m_buttonsHeights.cend()) {
        int height = 0;
        for (const QString& key : keys) {
            if (const Button* each = button(key))
                height = qMax(height, each->size.height());
        }
        found = m_buttonsHeights.insert(keys, height);
    }
    m_lastButtons = { keys, *found };
    return *found;
}

// The tallest of text, icon and buttons decides. A 17 px title over a 14 px subtitle, with a 23 px
// button, gives 31 + 12 = 43, and 45 with the gap after the first row. The check box is lower than
// the icon and needs no term of its own.
int DocumentLibraryRowDelegate::rowHeight(int row, bool subtitled, const QStringList& buttonKeys) const
{
    const LineHeights& lines = lineHeights();
    const int text = lines.title + (subtitled ? lines.subtitle : 0);
    const int content = std::max({ text, iconSize, buttonsHeight(buttonKeys) });
    return content + 2 * verticalMargin + (row > 0 ? gap : 0);
}

QSize DocumentLibraryRowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const
{
    // This answer has to agree with SubtitleRole, because layout() goes by the text itself: false
    // for a row that has a subtitle would leave no height for its second line.
    const QVariant subtitled = index.data(SubtitledRole);
    // As narrow as the view allows: a row takes the width of the list.
    return { 0,
        rowHeight(index.row(),
            subtitled.isValid() ? subtitled.toBool() : !index.data(SubtitleRole).toString().isEmpty(),
            index.data(ButtonsRole).toStringList()) };
}

// Buttons are tried first, so they win where they overlap other parts in a narrow row. `button` is
// null in the result unless the part is a button.
DocumentLibraryRowDelegate::Hit DocumentLibraryRowDelegate::hitAt(const Layout& parts, QPoint position) const
{
    if (!parts.tile.contains(position))
        return {};
    for (const auto& [button, rect] : parts.buttons) {
        if (rect.contains(position))
            return { Part::button, button, rect };
    }
    // 22 by 14 is a check box, 20 by 20 an icon; a click on an icon falls through and counts as
    // the row.
    if (!parts.lead.isEmpty() && parts.lead.size() == checkSize && parts.lead.contains(position))
        return { Part::check, nullptr, {} };
    return { Part::row, nullptr, {} };
}

DocumentLibraryRowDelegate::Part DocumentLibraryRowDelegate::partAt(const QModelIndex& index, QPoint position) const
{
    // QListView::indexAt() gives an invalid index off the rows, so callers may pass its result on
    // unchecked.
    if (!index.isValid())
        return Part::none;
    return hitAt(layout(m_view->visualRect(index), index), position).part;
}

QString DocumentLibraryRowDelegate::buttonAt(const QModelIndex& index, QPoint position) const
{
    if (!index.isValid())
        return {};
    const Hit hit = hitAt(layout(m_view->visualRect(index), index), position);
    return hit.button ? hit.button->key : QString();
}

QRect DocumentLibraryRowDelegate::buttonRect(const QModelIndex& index, const QString& key) const
{
    if (!index.isValid())
        return {};
    for (const auto& [button, rect] : layout(m_view->visualRect(index), index).buttons) {
        if (button->key == key)
            return rect;
    }
    return {};
}

// Drops the press as well: once a drag fades its row, a release over that row must not count as a
// click. The whole viewport is repainted because both the row faded before and the new one change.
void DocumentLibraryRowDelegate::setFaded(const QModelIndex& index)
{
    m_pressed = QPersistentModelIndex();
    m_faded = index;
    m_view->viewport()->update();
}

// The tints do not add up: selected outranks pressed, and pressed outranks hovered. The drop
// outline is independent of them and can go around any tint.
void DocumentLibraryRowDelegate::paintBackground(QPainter& painter, const QRect& tile, Look look)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // One pixel in from the tile, because the 2 px drop outline is centred on this path and would
    // otherwise stick out by 1 px.
    const QRectF box = QRectF(tile).adjusted(1, 1, -1, -1);
    QColor fill = Qt::transparent;
    if (look.selected)
        fill = withOpacity(currentAccent().primary, 0.12);
    else if (look.pressed)
        fill = withOpacity(currentAccent().primary, 0.08);
    else if (look.hovered)
        fill = withOpacity(appColors().borderSoft, 0.55);
    painter.setPen(look.dropHighlight ? QPen(currentAccent().primary, 2) : Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(box, 6, 6);
    painter.restore();
}

void DocumentLibraryRowDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const AppColorsExt& colors = appColors();
    const Layout parts = layout(option.rect, index);
    // Asked once, so the tile and its buttons are tinted from one position. Over a button both are
    // tinted, as the button lies inside the tile.
    const std::optional<QPoint> hover = m_hover->positionOver(index);
    painter->save();
    // The opacity holds for everything up to the last restore(), since the helpers save and
    // restore the painter without setting an opacity of their own.
    if (m_faded.isValid() && m_faded == index)
        painter->setOpacity(0.4);
    paintBackground(*painter, parts.tile,
        { .selected = index.data(SelectedRole).toBool(),
            .pressed = m_pressed.isValid() && m_pressed == index,
            .hovered = hover && parts.tile.contains(*hover) });
    const qreal ratio = painter->device()->devicePixelRatioF();
    if (hasCheck(index)) {
        QStyleOptionButton box;
        box.rect = QRect(parts.lead.topLeft(), QSize(checkSize.height(), checkSize.height()));
        // Any value but Qt::Checked, Qt::PartiallyChecked included, is drawn as off.
        box.state = QStyle::State_Enabled
            | (index.data(Qt::CheckStateRole).toInt() == Qt::Checked ? QStyle::State_On : QStyle::State_Off);
        m_view->style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, m_view);
    } else {
        const QColor iconColor = index.data(IconColorRole).value<QColor>();
        painter->drawPixmap(parts.lead,
            iconPixmap(
                index.data(IconRole).toString(), iconColor.isValid() ? iconColor : colors.inkSoft, iconSize, ratio));
    }
    // The focus ring of the row the keyboard is on.
    if (option.state.testFlag(QStyle::State_HasFocus) && m_view->hasFocus()) {
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(currentAccent().focus, 1.5));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(QRectF(parts.tile).adjusted(1.5, 1.5, -1.5, -1.5), 6, 6);
    }
    // The font is set before the text is cut, as fontMetrics() answers for the painter's current
    // font. layout() measured the lines with the view's font, so the option's font has to match it
    // for the text to fit.
    painter->setFont(sized(option.font, titlePixels));
    painter->setPen(colors.ink);
    painter->drawText(parts.title, Qt::AlignLeft | Qt::AlignVCenter,
        painter->fontMetrics().elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, parts.title.width()));
    if (parts.subtitle.isValid()) {
        painter->setFont(sized(option.font, subtitlePixels));
        painter->setPen(colors.inkMuted);
        painter->drawText(parts.subtitle, Qt::AlignLeft | Qt::AlignVCenter,
            painter->fontMetrics().elidedText(
                index.data(SubtitleRole).toString(), Qt::ElideRight, parts.subtitle.width()));
    }
    for (const auto& [button, rect] : parts.buttons)
        paintButton(*painter, *button, rect, hover && rect.contains(*hover));
    painter->restore();
}

// At rest only the icon is drawn; the shape behind it appears under the pointer. `round` also
// picks the icon's colour, hovered or not.
void DocumentLibraryRowDelegate::paintButton(
    QPainter& painter, const Button& button, const QRect& rect, bool hovered) const
{
    const AppColorsExt& colors = appColors();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    if (hovered && button.round) {
        QColor circle = colors.ink;
        circle.setAlphaF(0.06f);
        painter.setBrush(circle);
        painter.drawEllipse(rect.adjusted(1, 1, -1, -1));
    } else if (hovered) {
        painter.setBrush(withOpacity(colors.inkSoft, 0.12));
        painter.drawRoundedRect(QRectF(rect), 4, 4);
    }
    // Centred in whole pixels: a 16 px icon in a 24 by 23 button has 4 px on either side, 3 above
    // and 4 below.
    const QRect icon(rect.left() + (rect.width() - button.iconSize) / 2,
        rect.top() + (rect.height() - button.iconSize) / 2, button.iconSize, button.iconSize);
    painter.drawPixmap(icon,
        iconPixmap(button.icon, button.round ? colors.inkMuted : colors.inkSoft, button.iconSize,
            painter.device()->devicePixelRatioF()));
    painter.restore();
}

// A click is a left press and release on one row, but not necessarily on one part: what lies under
// the release decides. Pressing on the title and letting go on a button clicks the button.
bool DocumentLibraryRowDelegate::editorEvent(
    QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    const bool press = event->type() == QEvent::MouseButtonPress;
    if (!press && event->type() != QEvent::MouseButtonRelease)
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton)
        return false;
    const Layout parts = layout(option.rect, index);
    const Hit hit = hitAt(parts, mouse->position().toPoint());
    const Part part = hit.part;
    if (press) {
        // A press in the gap clears the stored row, so an earlier press whose release did not
        // arrive here is forgotten.
        m_pressed = part == Part::none ? QPersistentModelIndex() : QPersistentModelIndex(index);
        m_view->viewport()->update(parts.tile);
        return part != Part::none;
    }
    // Compared before m_pressed is cleared. The press ends before a signal goes out, so a slot
    // that opens a menu or changes the rows finds no press left over.
    const bool pressedHere = m_pressed.isValid() && m_pressed == index;
    m_pressed = QPersistentModelIndex();
    m_view->viewport()->update(parts.tile);
    if (part == Part::none || !pressedHere)
        return part != Part::none;
    // Slots may reset the model, so neither the index nor the hit is read after the signal.
    if (part == Part::button)
        Q_EMIT buttonClicked(index, hit.button->key, hit.rect);
    else if (part == Part::check)
        Q_EMIT checkClicked(index);
    else
        Q_EMIT rowClicked(index);
    return true;
}

bool DocumentLibraryRowDelegate::helpEvent(
    QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (event->type() == QEvent::ToolTip) {
        const Layout parts = layout(option.rect, index);
        const Hit hit = hitAt(parts, event->pos());
        // A button without a tip falls through to the base class, which shows the row's
        // Qt::ToolTipRole. The rectangle given to showText() makes the tip go away once the
        // pointer leaves that part.
        if (hit.button && !hit.button->toolTip.isEmpty()) {
            QToolTip::showText(event->globalPos(), hit.button->toolTip, view->viewport(), hit.rect);
            return true;
        }
        // A subtitle cut at the edge reads whole in its tip.
        if (parts.subtitle.contains(event->pos())) {
            QToolTip::showText(
                event->globalPos(), index.data(SubtitleRole).toString(), view->viewport(), parts.subtitle);
            return true;
        }
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

} // namespace oravela

#include "moc_document_library_row_delegate.cpp"
