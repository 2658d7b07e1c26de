#pragma once

#include "features/team_chat/widgets/team_chat_avatar_painter.h"

#include <QWidget>

namespace oravela {

// A conversation's avatar as a widget (a chat window's header); repaints when its picture arrives.
class TeamChatAvatarView : public QWidget
{
    Q_OBJECT

public:
    explicit TeamChatAvatarView(int side, QWidget* parent = nullptr);

    void setConversation(const std::optional<TeamChatConversation>& conversation);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<TeamChatConversation> m_conversation;
    TeamChatAvatarPainter m_painter;
};

} // namespace oravela
