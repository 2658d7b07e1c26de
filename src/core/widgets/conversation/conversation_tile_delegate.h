#pragma once

#include "core/widgets/conversation/contact_avatar.h"
#include "core/widgets/conversation/conversation_tile.h"

#include <QStyledItemDelegate>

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
    void paintTile(
        QPainter& painter, const QRect& rect, const ConversationTileContent& tile, bool selected, bool hovered) const;
    // Answers where the next piece of the line may end (from the right).
    int paintTrailing(QPainter& painter, const QRect& line, const ConversationTileContent& tile) const;
    void paintChips(QPainter& painter, const QRect& line, const QList<ConversationChip>& chips) const;

    const ConversationListModel& m_model;
    ConversationListLook m_look;
    mutable ContactAvatarPainter m_avatars;
};

} // namespace oravela
