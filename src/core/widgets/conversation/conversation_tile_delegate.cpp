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

QFont tileFont(const QFont& base, int pixels, QFont::Weight weight = QFont::Normal)
{
    QFont font = base;
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

// A fully rounded pill of `fill` with `text` in `ink`, its right edge at `right`; answers its left edge.
int paintTilePill(QPainter& painter, int right, int centerY, const QString& text, const QFont& font, const QColor& fill,
    const QColor& ink, int minWidth = 0)
{
    const QFontMetrics metrics(font);
    const int width = std::max(minWidth, metrics.horizontalAdvance(text) + 14);
    const QRect pill(right - width, centerY - 10, width, 20);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(pill, 10, 10);
    painter.setFont(font);
    painter.setPen(ink);
    painter.drawText(pill, Qt::AlignCenter, text);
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
    paintTile(*painter, option.rect, m_model.tileAt(index.row()), m_model.isSelected(index.row()), hovered);
    if (option.state & QStyle::State_HasFocus) {
        painter->setPen(QPen(withOpacity(m_look.accent, 0.6), 1));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(QRectF(option.rect).adjusted(0.5, 0.5, -0.5, -0.5));
    }
    painter->restore();
}

void ConversationTileDelegate::paintTile(
    QPainter& painter, const QRect& rect, const ConversationTileContent& tile, bool selected, bool hovered) const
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
        const QFont font = tileFont(painter.font(), 11, tile.unread() ? QFont::Bold : QFont::Normal);
        const int width = QFontMetrics(font).horizontalAdvance(tile.timeLabel);
        painter.setFont(font);
        painter.setPen(tile.unread() ? m_look.accent : colors.inkMuted);
        painter.drawText(QRect(right - width, first.top(), width, first.height()), Qt::AlignVCenter | Qt::AlignRight,
            tile.timeLabel);
        titleRight = right - width - 8;
    }
    if (!tile.owner.isEmpty()) {
        const QFont font = tileFont(painter.font(), 11);
        const QString owner = QFontMetrics(font).elidedText(tile.owner, Qt::ElideRight, 90);
        const int width = QFontMetrics(font).horizontalAdvance(owner);
        painter.setFont(font);
        painter.setPen(colors.inkMuted);
        painter.drawText(
            QRect(titleRight - width, first.top(), width, first.height()), Qt::AlignVCenter | Qt::AlignRight, owner);
        titleRight -= width + 8;
    }
    const QFont titleFont = tileFont(painter.font(), 14, tile.unread() ? QFont::ExtraBold : QFont::DemiBold);
    painter.setFont(titleFont);
    painter.setPen(colors.ink);
    const int dotRoom = tile.titleDot.isValid() ? 16 : 0;
    const QString title
        = QFontMetrics(titleFont).elidedText(tile.title, Qt::ElideRight, std::max(0, titleRight - left - dotRoom));
    painter.drawText(QRect(left, first.top(), std::max(0, titleRight - left), first.height()),
        Qt::AlignVCenter | Qt::AlignLeft, title);
    if (dotRoom > 0) {
        const int dotLeft = left + QFontMetrics(titleFont).horizontalAdvance(title) + 6;
        painter.setPen(Qt::NoPen);
        painter.setBrush(tile.titleDot);
        painter.drawEllipse(QRectF(dotLeft, first.center().y() - 4.5, 10, 10));
    }

    // Second line: preview, status badge, count.
    const int previewRight = paintTrailing(painter, second, tile) - 8;
    const QFont previewFont = tileFont(painter.font(), 13, tile.unread() ? QFont::DemiBold : QFont::Normal);
    painter.setFont(previewFont);
    painter.setPen(tile.unread() ? colors.ink : colors.inkSoft);
    painter.drawText(QRect(left, second.top(), std::max(0, previewRight - left), second.height()),
        Qt::AlignVCenter | Qt::AlignLeft,
        QFontMetrics(previewFont).elidedText(tile.preview, Qt::ElideRight, std::max(0, previewRight - left)));

    if (!tile.chips.isEmpty())
        paintChips(painter, QRect(left + 4, rect.top() + rowHeight - 6, right - left - 4, 18), tile.chips);
}

int ConversationTileDelegate::paintTrailing(
    QPainter& painter, const QRect& line, const ConversationTileContent& tile) const
{
    const int centerY = line.center().y() + 1;
    int right = line.right();
    if (tile.unread()) {
        const QFont font = tileFont(painter.font(), 11, QFont::Bold);
        right = paintTilePill(painter, right, centerY, conversationUnreadText(tile.unreadCount), font, m_look.accent,
                    Qt::white, 20)
            - 6;
    } else if (!tile.countText.isEmpty()) {
        const QFont font = tileFont(painter.font(), 11);
        const int width = QFontMetrics(font).horizontalAdvance(tile.countText);
        painter.setFont(font);
        painter.setPen(appColors().inkMuted);
        painter.drawText(
            QRect(right - width, line.top(), width, line.height()), Qt::AlignVCenter | Qt::AlignRight, tile.countText);
        right -= width + 6;
    }
    if (!tile.statusText.isEmpty()) {
        const BadgeColors badge = badgeColors(tile.statusTone);
        const QFont font = tileFont(painter.font(), 11, QFont::DemiBold);
        right = paintTilePill(painter, right, centerY, tile.statusText, font, badge.fill, badge.text);
    }
    return right;
}

void ConversationTileDelegate::paintChips(
    QPainter& painter, const QRect& line, const QList<ConversationChip>& chips) const
{
    painter.save();
    painter.setClipRect(line);
    const QFont font = tileFont(painter.font(), 10);
    const QFontMetrics metrics(font);
    painter.setFont(font);
    int x = line.left();
    for (const ConversationChip& chip : chips) {
        if (x > line.right())
            break;
        const int icon = chip.iconName.isEmpty() ? 0 : 13;
        const QRect pill(x, line.top(), metrics.horizontalAdvance(chip.label) + icon + 14, line.height());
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
        painter.drawText(QRect(textLeft, pill.top(), pill.right() - textLeft, pill.height()),
            Qt::AlignVCenter | Qt::AlignLeft, chip.label);
        x = pill.right() + 3;
    }
    painter.restore();
}

} // namespace oravela

#include "moc_conversation_tile_delegate.cpp"
