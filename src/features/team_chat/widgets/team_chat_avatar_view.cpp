/*
 * Shows one conversation's avatar in a fixed square. It repaints when a different conversation is
 * set or the image cache reports a picture. The signed-in user's id is read at each paint rather
 * than stored, so a new user shows only at the next repaint.
 */
#include "features/team_chat/widgets/team_chat_avatar_view.h"

#include "core/widgets/foundation/network_image_cache.h"
#include "features/team_chat/widgets/team_chat_current_user.h"

#include <QPainter>

namespace oravela {

TeamChatAvatarView::TeamChatAvatarView(int side, QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(side, side);
    // There may be no cache, and then nothing is connected. The slot takes no arguments, so it
    // cannot tell whose picture arrived and repaints for each one.
    if (NetworkImageCache* images = currentImageCache())
        connect(images, &NetworkImageCache::imageReady, this, qOverload<>(&QWidget::update));
}

void TeamChatAvatarView::setConversation(const std::optional<TeamChatConversation>& conversation)
{
    // Every list poll hands the same conversation again.
    if (conversation == m_conversation)
        return;
    m_conversation = conversation;
    update();
}

void TeamChatAvatarView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    m_painter.paint(painter, QRectF(rect()), m_conversation, teamChatCurrentUserId());
}

} // namespace oravela
#include "moc_team_chat_avatar_view.cpp"
