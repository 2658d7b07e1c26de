#pragma once

#include "features/team_chat/widgets/team_chat_avatar_painter.h"

#include <QStyledItemDelegate>

namespace oravela {

class TeamChatPanelModel;

// Paints the panel's lines: a row with its 40 px avatar, title, last message and unread badge; a section
// header in small capitals; a divider; a muted note.
class TeamChatPanelDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    TeamChatPanelDelegate(const TeamChatPanelModel& model, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // Where a section's action (its icon and label) is drawn in a row of `row`.
    static QRect actionRect(const QRect& row, const QFont& font, const QString& label);

Q_SIGNALS:
    // A click released on a section's action.
    void actionClicked(int row);

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
        const QModelIndex& index) override;

private:
    void paintAction(QPainter& painter, const QStyleOptionViewItem& option, const QString& label) const;
    void paintRow(QPainter& painter, const QStyleOptionViewItem& option, int row) const;

    const TeamChatPanelModel& m_model;
    mutable TeamChatAvatarPainter m_avatars;
};

} // namespace oravela
