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

private:
    void paintAction(QPainter& painter, const QStyleOptionViewItem& option, const QString& label) const;
    void paintRow(QPainter& painter, const QStyleOptionViewItem& option, int row) const;

    const TeamChatPanelModel& m_model;
    mutable TeamChatAvatarPainter m_avatars;
};

} // namespace oravela
