/*
 * Chooses a face for a conversation and paints it into the box the caller supplies. Faces with a
 * photo go to the picture painter, while symbol faces share one routine that fills an ellipse and
 * centres a tinted icon on it. The picture painter is given the image cache that is current at
 * construction, but accent colours are read again at each paint, so an accent change shows at the
 * next repaint.
 */
#include "features/team_chat/widgets/team_chat_avatar_painter.h"

#include "core/theme/accent_palette.h"
#include "core/utils/color_text.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/network_image_cache.h"
#include "features/team_chat/widgets/team_chat_group_avatar.h"

#include <QPainter>

namespace oravela {

TeamChatAvatarPainter::TeamChatAvatarPainter()
    : m_pictures(currentImageCache())
{
}

TeamChatParticipant TeamChatAvatarPainter::otherParticipant(
    const TeamChatConversation& conversation, const std::optional<QString>& currentUserId)
{
    // Ids are compared as text because the current user's id is text: with members 7 and 9 and
    // current user "7", the result is 9. Without a current user the comparison differs for
    // everyone, so the first member is returned.
    for (const TeamChatParticipant& participant : conversation.participants) {
        if (QString::number(participant.id) != currentUserId)
            return participant;
    }
    // Reached with members only when each of them is the current user.
    if (!conversation.participants.isEmpty())
        return conversation.participants.first();
    return TeamChatParticipant {};
}

void TeamChatAvatarPainter::paint(QPainter& painter, const QRectF& box,
    const std::optional<TeamChatConversation>& conversation, const std::optional<QString>& currentUserId,
    double forumShare)
{
    const AccentPalette& accent = currentAccent();
    // This test comes first because everything below dereferences the conversation.
    if (!conversation || conversation->isGeneral()) {
        paintSymbol(
            painter, box, QStringLiteral("forum"), accent.primaryContainer, accent.onPrimaryContainer, forumShare);
        return;
    }
    if (conversation->isGroup()) {
        paintGroup(painter, box, *conversation);
        return;
    }
    const TeamChatParticipant other = otherParticipant(*conversation, currentUserId);
    ContactAvatarFace face;
    face.label = other.name;
    face.photoUrl = other.avatarUrl.value_or(QString());
    face.radius = box.width() / 2;
    m_pictures.paint(painter, box, face);
}

void TeamChatAvatarPainter::paintGroup(QPainter& painter, const QRectF& box, const TeamChatConversation& group)
{
    const AccentPalette& accent = currentAccent();
    // An absent address and an empty one count alike. The picture wins over the icon, and the icon
    // over the plain group symbol.
    if (!group.avatarUrl.value_or(QString()).isEmpty()) {
        ContactAvatarFace face;
        face.label = group.name;
        face.pictureUrl = *group.avatarUrl;
        face.radius = box.width() / 2;
        face.group = true;
        m_pictures.paint(painter, box, face);
        return;
    }
    if (!group.avatarIcon.value_or(QString()).isEmpty()) {
        const QColor ground = parseHexColor(group.avatarColor);
        paintSymbol(painter, box, groupAvatarIconName(*group.avatarIcon), ground, groupAvatarInk(ground), 0.55);
        return;
    }
    paintSymbol(painter, box, QStringLiteral("group"), accent.secondaryContainer, accent.onSecondaryContainer, 0.55);
}

void TeamChatAvatarPainter::paintSymbol(QPainter& painter, const QRectF& box, const QString& icon, const QColor& ground,
    const QColor& ink, double share) const
{
    // The painter belongs to the caller, so the hint, pen and brush changed here are put back at
    // the end.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ground);
    painter.drawEllipse(box);
    // The fraction is cut off: a 39 px box at 0.55 gives 21.45, so 21 px. Tiny boxes still get 8
    // px.
    const int side = std::max(8, int(box.width() * share));
    const QPixmap pixmap = iconPixmap(icon, ink, side, painter.device() ? painter.device()->devicePixelRatioF() : 1.0);
    painter.drawPixmap(QRectF(box.center().x() - side / 2.0, box.center().y() - side / 2.0, side, side), pixmap,
        QRectF(pixmap.rect()));
    painter.restore();
}

} // namespace oravela
