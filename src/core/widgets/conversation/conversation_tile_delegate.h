#pragma once

#include "core/widgets/conversation/contact_avatar.h"
#include "core/widgets/conversation/conversation_tile.h"
#include "core/widgets/conversation/tile_line_cache.h"
#include "core/widgets/conversation/tile_text.h"

#include <QStyledItemDelegate>

#include <optional>

class QAbstractItemView;

namespace oravela {

class ConversationListModel;

// Paints the rows of a ConversationListModel: avatar, title with the owner and the time, the preview with
// the status badge and the unread or message count, and the chips' line when the row has chips.
class ConversationTileDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    static constexpr int rowHeight = 72;
    static constexpr int chipsLineHeight = 22;
    static constexpr int moreRowHeight = 44;

    ConversationTileDelegate(const ConversationListModel& model, ConversationListLook look, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    enum class FontSlot { small, smallDemi, smallBold, title, titleUnread, preview, previewUnread, chip };

    // The fonts of a row, made from the view's font once rather than for every text drawn.
    struct Fonts
    {
        explicit Fonts(const QFont& base);

        const TileTextFont& at(FontSlot slot) const;

        QFont base;
        TileTextFont small;
        TileTextFont smallDemi;
        TileTextFont smallBold;
        TileTextFont title;
        TileTextFont titleUnread;
        TileTextFont preview;
        TileTextFont previewUnread;
        TileTextFont chip;
    };

    const Fonts& fontsFor(const QFont& base) const;
    void paintTile(QPainter& painter, const Fonts& fonts, const QRect& rect, const ConversationTileContent& tile,
        bool selected, bool hovered) const;
    // Answers where the next piece of the line may end (from the right).
    int paintTrailing(
        QPainter& painter, const Fonts& fonts, const QRect& line, const ConversationTileContent& tile) const;
    void paintChips(
        QPainter& painter, const TileTextFont& font, const QRect& line, const QList<ConversationChip>& chips) const;

    const ConversationListModel& m_model;
    // The view it was made for, when its parent is one: the layout of a long list asks every row's size.
    const QAbstractItemView* m_view;
    ConversationListLook m_look;
    mutable ContactAvatarPainter m_avatars;
    mutable std::optional<Fonts> m_fonts;
    mutable TileLineCache m_lines;
};

} // namespace oravela
