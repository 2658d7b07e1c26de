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

constexpr int tilePadding = 12;
constexpr int tileAvatarRadius = 22;

// A row's texts stay on one line: a preview may hold line breaks.
QString tileLineText(const QString& text)
{
    if (!text.contains(u'\n') && !text.contains(u'\r'))
        return text;
    QString line = text;
    line.replace(u'\r', u' ').replace(u'\n', u' ');
    return line;
}

// `text` cut to `width` with an ellipsis; the cut is measured in the font drawn.
QString tileElided(const QString& text, const TileTextFont& font, qreal width)
{
    return font.metrics.elidedText(tileLineText(text), Qt::ElideRight, std::max<qreal>(0, width));
}

// A fully rounded pill of `fill` with `text` in `ink`, its right edge at `right`; answers its left edge.
int paintTilePill(QPainter& painter, int right, int centerY, const QString& text, const TileTextFont& font,
    const QColor& fill, const QColor& ink, int minWidth = 0)
{
    const qreal advance = font.metrics.horizontalAdvance(text);
    const int width = std::max(minWidth, qCeil(advance) + 14);
    const QRect pill(right - width, centerY - 10, width, 20);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(pill, 10, 10);
    painter.setPen(ink);
    drawTileLine(painter, pill.left() + (pill.width() - advance) / 2, pill, text, font);
    return pill.left();
}

} // namespace

ConversationTileDelegate::ConversationTileDelegate(
    const ConversationListModel& model, ConversationListLook look, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_model(model)
    , m_look(std::move(look))
    , m_avatars(currentImageCache())
{
}

QSize ConversationTileDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    const int width = view ? view->viewport()->width() : 1;
    if (m_model.isMoreRow(index.row()))
        return { width, moreRowHeight };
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
    const Fonts& fonts = fontsFor(painter->font());
    paintTile(*painter, fonts, option.rect, m_model.tileAt(index.row()), m_model.isSelected(index.row()), hovered);
    if (option.state & QStyle::State_HasFocus) {
        painter->setPen(QPen(withOpacity(m_look.accent, 0.6), 1));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(QRectF(option.rect).adjusted(0.5, 0.5, -0.5, -0.5));
    }
    painter->restore();
}

void ConversationTileDelegate::paintTile(QPainter& painter, const Fonts& fonts, const QRect& rect,
    const ConversationTileContent& tile, bool selected, bool hovered) const
{
    const AppColorsExt& colors = appColors();
    if (selected)
        painter.fillRect(rect, withOpacity(m_look.accent, 0.08));
    else if (hovered)
        painter.fillRect(rect, withOpacity(colors.ink, 0.03));
    // The divider as the area a square-capped one-pixel line covers: filling it costs far less than
    // stroking the line under antialiasing, and gives the same pixels.
    const qreal dividerLeft = rect.left() + tilePadding + 2 * tileAvatarRadius + 12;
    painter.fillRect(
        QRectF(dividerLeft - 0.5, rect.bottom() - 0.5, rect.right() - dividerLeft + 1, 1), colors.borderSoft);

    const QRectF avatarBox(rect.left() + tilePadding, rect.top() + (rowHeight - 2 * tileAvatarRadius) / 2.0,
        2.0 * tileAvatarRadius, 2.0 * tileAvatarRadius);
    if (tile.markIconName.isEmpty()) {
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
    if (!tile.timeLabel.isEmpty()) {
        const TileTextFont& font = tile.unread() ? fonts.smallBold : fonts.small;
        const qreal advance = font.metrics.horizontalAdvance(tile.timeLabel);
        painter.setPen(tile.unread() ? m_look.accent : colors.inkMuted);
        drawTileLine(painter, right - advance, first, tile.timeLabel, font);
        titleRight = right - qRound(advance) - 8;
    }
    if (!tile.owner.isEmpty()) {
        const QString owner = tileElided(tile.owner, fonts.small, 90);
        const qreal advance = fonts.small.metrics.horizontalAdvance(owner);
        painter.setPen(colors.inkMuted);
        drawTileLine(painter, titleRight - advance, first, owner, fonts.small);
        titleRight -= qRound(advance) + 8;
    }
    const TileTextFont& titleFont = tile.unread() ? fonts.titleUnread : fonts.title;
    painter.setPen(colors.ink);
    const int dotRoom = tile.titleDot.isValid() ? 16 : 0;
    const QString title = tileElided(tile.title, titleFont, titleRight - left - dotRoom);
    drawTileLine(painter, left, first, title, titleFont);
    if (dotRoom > 0) {
        const qreal dotLeft = left + qRound(titleFont.metrics.horizontalAdvance(title)) + 6;
        painter.setPen(Qt::NoPen);
        painter.setBrush(tile.titleDot);
        painter.drawEllipse(QRectF(dotLeft, first.center().y() - 4.5, 10, 10));
    }

    // Second line: preview, status badge, count.
    const int previewRight = paintTrailing(painter, fonts, second, tile) - 8;
    const TileTextFont& previewFont = tile.unread() ? fonts.previewUnread : fonts.preview;
    painter.setPen(tile.unread() ? colors.ink : colors.inkSoft);
    drawTileLine(painter, left, second, tileElided(tile.preview, previewFont, previewRight - left), previewFont);

    if (!tile.chips.isEmpty())
        paintChips(painter, fonts.chip, QRect(left + 4, rect.top() + rowHeight - 6, right - left - 4, 18), tile.chips);
}

int ConversationTileDelegate::paintTrailing(
    QPainter& painter, const Fonts& fonts, const QRect& line, const ConversationTileContent& tile) const
{
    const int centerY = line.center().y() + 1;
    int right = line.right();
    if (tile.unread()) {
        right = paintTilePill(painter, right, centerY, conversationUnreadText(tile.unreadCount), fonts.smallBold,
                    m_look.accent, Qt::white, 20)
            - 6;
    } else if (!tile.countText.isEmpty()) {
        const qreal advance = fonts.small.metrics.horizontalAdvance(tile.countText);
        painter.setPen(appColors().inkMuted);
        drawTileLine(painter, right - advance, line, tile.countText, fonts.small);
        right -= qRound(advance) + 6;
    }
    if (!tile.statusText.isEmpty()) {
        const BadgeColors badge = badgeColors(tile.statusTone);
        right = paintTilePill(painter, right, centerY, tile.statusText, fonts.smallDemi, badge.fill, badge.text);
    }
    return right;
}

void ConversationTileDelegate::paintChips(
    QPainter& painter, const TileTextFont& font, const QRect& line, const QList<ConversationChip>& chips) const
{
    painter.save();
    painter.setClipRect(line);
    int x = line.left();
    for (const ConversationChip& chip : chips) {
        if (x > line.right())
            break;
        const int icon = chip.iconName.isEmpty() ? 0 : 13;
        const QString label = tileLineText(chip.label);
        const QRect pill(x, line.top(), qRound(font.metrics.horizontalAdvance(label)) + icon + 14, line.height());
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
        drawTileLine(painter, textLeft, pill, label, font);
        x = pill.right() + 3;
    }
    painter.restore();
}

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

const ConversationTileDelegate::Fonts& ConversationTileDelegate::fontsFor(const QFont& base) const
{
    if (!m_fonts || m_fonts->base != base)
        m_fonts.emplace(base);
    return *m_fonts;
}

} // namespace oravela

#include "moc_conversation_tile_delegate.cpp"
