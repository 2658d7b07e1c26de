/*
 * Sizes and paints the rows of the conversation list straight from the model, without a widget per
 * row. sizeHint asks the model just whether a row has chips, while paint fetches the whole tile
 * and hands it to paintTile. There the pieces at the right edge are drawn first, and the title and
 * the preview get the width that is left. The fonts and the shaped lines are kept between paints,
 * and fontsFor drops both when the painter's base font changes, so it has to run before any text
 * is drawn.
 */
#include "core/widgets/conversation/conversation_tile_delegate.h"

#include "core/theme/app_colors.h"
#include "core/widgets/conversation/conversation_list_model.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/network_image_cache.h"

#include <QAbstractItemView>
#include <QPainter>

namespace oravela {

namespace {

// The texts start 12 + 2 * 22 + 12 = 68 pixels from the row's left edge; the divider is computed
// from the same numbers and starts there too.
constexpr int tilePadding = 12;
constexpr int tileAvatarRadius = 22;

// A row's texts stay on one line: a preview may hold line breaks.
QString tileLineText(const QString& text)
{
    // The usual text has no break and is returned as it is, without building a changed copy.
    if (!text.contains(u'\n') && !text.contains(u'\r'))
        return text;
    QString line = text;
    // Breaks are replaced one for one, so a "\r\n" pair becomes two spaces.
    line.replace(u'\r', u' ').replace(u'\n', u' ');
    return line;
}

// A fully rounded pill of `fill` with `line` in `ink`, its right edge at `right`; answers its left edge.
int paintTilePill(QPainter& painter, int right, int centerY, const TileLineCache::Line& line, const TileTextFont& font,
    const QColor& fill, const QColor& ink, int minWidth = 0)
{
    const qreal advance = line.advance;
    // Leaves 7 pixels at either side of the text. With a minimum of 20, an advance of 5 gives 19
    // and is raised to 20, which matches the pill's height and makes it a circle.
    const int width = std::max(minWidth, qCeil(advance) + 14);
    const QRect pill(right - width, centerY - 10, width, 20);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(pill, 10, 10);
    painter.setPen(ink);
    TileLineCache::draw(painter, pill.left() + (pill.width() - advance) / 2, pill, line, font);
    return pill.left();
}

} // namespace

// The model is held by reference and must outlive the calls made here. The parent doubles as the
// view; if it isn't an item view, m_view is null and sizeHint looks the view up from the option.
ConversationTileDelegate::ConversationTileDelegate(
    const ConversationListModel& model, ConversationListLook look, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_model(model)
    , m_view(qobject_cast<const QAbstractItemView*>(parent))
    , m_look(std::move(look))
    , m_avatars(currentImageCache())
{
}

QSize ConversationTileDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Comparing pointers first spares a cast for each row when the layout of a long list asks for
    // all the sizes.
    const QAbstractItemView* view
        = option.widget == m_view ? m_view : qobject_cast<const QAbstractItemView*>(option.widget);
    const int width = view ? view->viewport()->width() : 1;
    if (m_model.isMoreRow(index.row()))
        return { width, moreRowHeight };
    // A plain row is 72 high and one with chips 72 + 22 = 94. The tile's content isn't built for
    // this.
    return { width, rowHeight + (m_model.hasChipsAt(index.row()) ? chipsLineHeight : 0) };
}

void ConversationTileDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (m_model.isMoreRow(index.row()))
        return; // the view shows its spinner there
    const bool hovered = option.state & QStyle::State_MouseOver;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // The fonts derive from the font the painter arrives with, so this is read before paintTile
    // changes it.
    const Fonts& fonts = fontsFor(painter->font());
    paintTile(*painter, fonts, option.rect, m_model.tileAt(index.row()), m_model.isSelected(index.row()), hovered);
    if (option.state & QStyle::State_HasFocus) {
        painter->setPen(QPen(withOpacity(m_look.accent, 0.6), 1));
        painter->setBrush(Qt::NoBrush);
        // Moved in by half a pixel so the one-pixel pen covers whole pixels and stays inside the
        // row.
        painter->drawRect(QRectF(option.rect).adjusted(0.5, 0.5, -0.5, -0.5));
    }
    painter->restore();
}

void ConversationTileDelegate::paintTile(QPainter& painter, const Fonts& fonts, const QRect& rect,
    const ConversationTileContent& tile, bool selected, bool hovered) const
{
    const AppColorsExt& colors = appColors();
    // Selection wins over hovering: the two tints are not laid over one another.
    if (selected)
        painter.fillRect(rect, withOpacity(m_look.accent, 0.08));
    else if (hovered)
        painter.fillRect(rect, withOpacity(colors.ink, 0.03));
    // The divider as the area a square-capped one-pixel line covers: filling it costs far less than
    // stroking the line under antialiasing, and gives the same pixels.
    const qreal dividerLeft = rect.left() + tilePadding + 2 * tileAvatarRadius + 12;
    painter.fillRect(
        QRectF(dividerLeft - 0.5, rect.bottom() - 0.5, rect.right() - dividerLeft + 1, 1), colors.borderSoft);

    // Centred in rowHeight, not in the rectangle's height: the top gap is (72 - 44) / 2 = 14 in a
    // row with chips as well, so avatars don't shift between the two kinds of row.
    const QRectF avatarBox(rect.left() + tilePadding, rect.top() + (rowHeight - 2 * tileAvatarRadius) / 2.0,
        2.0 * tileAvatarRadius, 2.0 * tileAvatarRadius);
    if (tile.markIconName.isEmpty()) {
        // The tile is const, so the radius this row needs is set on a copy.
        ContactAvatarFace avatar = tile.avatar;
        avatar.radius = tileAvatarRadius;
        m_avatars.paint(painter, avatarBox, avatar);
    } else {
        painter.setPen(Qt::NoPen);
        painter.setBrush(tile.markColor);
        painter.drawEllipse(avatarBox);
        const int icon = int(tileAvatarRadius);
        painter.drawPixmap(QPointF(avatarBox.center().x() - icon / 2.0, avatarBox.center().y() - icon / 2.0),
            iconPixmap(tile.markIconName, Qt::white, icon));
    }

    const int left = int(avatarBox.right()) + 12;
    const int right = rect.right() - tilePadding;
    const QRect first(left, rect.top() + 12, right - left, 22);
    const QRect second(left, rect.top() + 38, right - left, 22);

    // First line: title, owner, time.
    int titleRight = right;
    // The first line is filled from the right. With the right edge at 300 and a time 30 wide, what
    // comes next ends at 300 - 30 - 8 = 262.
    if (!tile.timeLabel.isEmpty()) {
        const FontSlot slot = tile.unread() ? FontSlot::smallBold : FontSlot::small;
        const TileTextFont& font = fonts.at(slot);
        const TileLineCache::Line& time = m_lines.line(painter, tile.timeLabel, font, int(slot), TileLineCache::whole);
        painter.setPen(tile.unread() ? m_look.accent : colors.inkMuted);
        TileLineCache::draw(painter, right - time.advance, first, time, font);
        titleRight = right - qRound(time.advance) - 8;
    }
    if (!tile.owner.isEmpty()) {
        // The owner gets at most 90 pixels, so a long name can't crowd out the title.
        const TileLineCache::Line& owner
            = m_lines.line(painter, tileLineText(tile.owner), fonts.small, int(FontSlot::small), 90);
        painter.setPen(colors.inkMuted);
        TileLineCache::draw(painter, titleRight - owner.advance, first, owner, fonts.small);
        titleRight -= qRound(owner.advance) + 8;
    }
    const FontSlot titleSlot = tile.unread() ? FontSlot::titleUnread : FontSlot::title;
    const TileTextFont& titleFont = fonts.at(titleSlot);
    painter.setPen(colors.ink);
    // The dot's room is its 6 pixel gap and its 10 pixel width. It is taken off before the title
    // is fitted, so a long title still leaves the dot a place before the owner and the time.
    const int dotRoom = tile.titleDot.isValid() ? 16 : 0;
    const TileLineCache::Line& title
        = m_lines.line(painter, tileLineText(tile.title), titleFont, int(titleSlot), titleRight - left - dotRoom);
    TileLineCache::draw(painter, left, first, title, titleFont);
    if (dotRoom > 0) {
        const qreal dotLeft = left + qRound(title.advance) + 6;
        painter.setPen(Qt::NoPen);
        painter.setBrush(tile.titleDot);
        painter.drawEllipse(QRectF(dotLeft, first.center().y() - 4.5, 10, 10));
    }

    // Second line: preview, status badge, count.
    const int previewRight = paintTrailing(painter, fonts, second, tile) - 8;
    const FontSlot previewSlot = tile.unread() ? FontSlot::previewUnread : FontSlot::preview;
    const TileTextFont& previewFont = fonts.at(previewSlot);
    painter.setPen(tile.unread() ? colors.ink : colors.inkSoft);
    const TileLineCache::Line& preview
        = m_lines.line(painter, tileLineText(tile.preview), previewFont, int(previewSlot), previewRight - left);
    TileLineCache::draw(painter, left, second, preview, previewFont);

    // The chips lie from 66 to 84 pixels below the row's top, past the 72 of a plain row. The
    // adapter's answer on chips, which sizes the row, must therefore agree with the list in the
    // tile.
    if (!tile.chips.isEmpty())
        paintChips(painter, fonts.chip, QRect(left + 4, rect.top() + rowHeight - 6, right - left - 4, 18), tile.chips);
}

int ConversationTileDelegate::paintTrailing(
    QPainter& painter, const Fonts& fonts, const QRect& line, const ConversationTileContent& tile) const
{
    // The centre of a 22 pixel line rounds down: for 38 to 59 it is 48. Adding 1 puts the 20 pixel
    // pill at 39 to 58, with one pixel free above and below.
    const int centerY = line.center().y() + 1;
    int right = line.right();
    if (tile.unread()) {
        const TileLineCache::Line& unread = m_lines.line(painter, conversationUnreadText(tile.unreadCount),
            fonts.smallBold, int(FontSlot::smallBold), TileLineCache::whole);
        // A single narrow digit gives a pill 20 wide: from a right edge of 300 it starts at 280,
        // and the status badge may end at 274.
        right = paintTilePill(painter, right, centerY, unread, fonts.smallBold, m_look.accent, Qt::white, 20) - 6;
    } else if (!tile.countText.isEmpty()) {
        const TileLineCache::Line& count
            = m_lines.line(painter, tile.countText, fonts.small, int(FontSlot::small), TileLineCache::whole);
        painter.setPen(appColors().inkMuted);
        TileLineCache::draw(painter, right - count.advance, line, count, fonts.small);
        right -= qRound(count.advance) + 6;
    }
    if (!tile.statusText.isEmpty()) {
        const BadgeColors badge = badgeColors(tile.statusTone);
        const TileLineCache::Line& status
            = m_lines.line(painter, tile.statusText, fonts.smallDemi, int(FontSlot::smallDemi), TileLineCache::whole);
        right = paintTilePill(painter, right, centerY, status, fonts.smallDemi, badge.fill, badge.text);
    }
    // After a status badge this is its bare left edge; the caller adds the gap before the preview.
    return right;
}

void ConversationTileDelegate::paintChips(
    QPainter& painter, const TileTextFont& font, const QRect& line, const QList<ConversationChip>& chips) const
{
    painter.save();
    painter.setClipRect(line);
    int x = line.left();
    for (const ConversationChip& chip : chips) {
        // Chips starting past the line's end would be clipped away anyway, so the loop stops
        // there. One that starts inside is drawn and cut at the edge.
        if (x > line.right())
            break;
        // An 11 pixel icon and 2 pixels before the label.
        const int icon = chip.iconName.isEmpty() ? 0 : 13;
        const TileLineCache::Line& label
            = m_lines.line(painter, tileLineText(chip.label), font, int(FontSlot::chip), TileLineCache::whole);
        const QRect pill(x, line.top(), qRound(label.advance) + icon + 14, line.height());
        painter.setPen(QPen(withOpacity(chip.color, 0.5), 1));
        painter.setBrush(withOpacity(chip.color, 0.12));
        painter.drawRoundedRect(QRectF(pill).adjusted(0.5, 0.5, -0.5, -0.5), pill.height() / 2.0, pill.height() / 2.0);
        int textLeft = pill.left() + 7;
        if (icon > 0) {
            painter.drawPixmap(
                textLeft, pill.top() + (pill.height() - 11) / 2, iconPixmap(chip.iconName, chip.color, 11));
            textLeft += icon;
        }
        painter.setPen(chip.color);
        TileLineCache::draw(painter, textLeft, pill, label, font);
        // QRect::right() is the last pixel inside, so adding 3 leaves 2 free: a pill of width 67
        // at 0 has its right at 66, and the next starts at 69.
        x = pill.right() + 3;
    }
    painter.restore();
}

// The base font is kept beside the fonts made from it so fontsFor can tell when they are out of
// date.
ConversationTileDelegate::Fonts::Fonts(const QFont& base)
    : base(base)
    , small(base, 11, QFont::Normal)
    , smallDemi(base, 11, QFont::DemiBold)
    , smallBold(base, 11, QFont::Bold)
    , title(base, 14, QFont::DemiBold)
    , titleUnread(base, 14, QFont::ExtraBold)
    , preview(base, 13, QFont::Normal)
    , previewUnread(base, 13, QFont::DemiBold)
    , chip(base, 10, QFont::Normal)
{
}

// The chip font is returned after the switch, which also gives the function a result on every
// path.
const TileTextFont& ConversationTileDelegate::Fonts::at(FontSlot slot) const
{
    switch (slot) {
    case FontSlot::small:
        return small;
    case FontSlot::smallDemi:
        return smallDemi;
    case FontSlot::smallBold:
        return smallBold;
    case FontSlot::title:
        return title;
    case FontSlot::titleUnread:
        return titleUnread;
    case FontSlot::preview:
        return preview;
    case FontSlot::previewUnread:
        return previewUnread;
    case FontSlot::chip:
        break;
    }
    return chip;
}

// Lines are asked for with a slot number, and that number stays the same when the base font
// changes, so the kept lines have to go together with the fonts. The reference returned holds
// until a call with a different base font rebuilds them.
const ConversationTileDelegate::Fonts& ConversationTileDelegate::fontsFor(const QFont& base) const
{
    if (!m_fonts || m_fonts->base != base) {
        m_fonts.emplace(base);
        // Lines shaped in the fonts before are of no use in these.
        m_lines.clear();
    }
    return *m_fonts;
}

} // namespace oravela

#include "moc_conversation_tile_delegate.cpp"
