#pragma once

#include "core/json/json_read.h"
#include "core/widgets/board/board_card_painter.h"
#include "core/widgets/conversation/contact_avatar.h"

#include <memory>
#include <utility>

namespace oravela {

namespace inboxCardPart {
inline const QString menu = QStringLiteral("menu");
inline const QString open = QStringLiteral("open");
inline const QString notes = QStringLiteral("notes");
// Followed by the priority key or the stage id.
inline const QString priorityPrefix = QStringLiteral("priority:");
inline const QString stagePrefix = QStringLiteral("stage:");
} // namespace inboxCardPart

// A conversation's board card: the contact's avatar, its name (two lines at most), the team's notes, the
// priority badge, the message count and the owner; the "more" button at the top right opens its actions.
class InboxCardPainter final : public BoardCardPainter
{
public:
    InboxCardPainter();

    int cardHeight(const QJsonObject& card, int width, const QFont& font) const override;
    void paintCard(QPainter& painter, const QRect& rect, const QJsonObject& card, const BoardCardPaintState& state,
        const QFont& font) const override;
    QString partAt(const QJsonObject& card, const QSize& size, QPoint point, const QFont& font) const override;
    QRect partRect(const QJsonObject& card, const QSize& size, const QString& part, const QFont& font) const override;
    QString toolTipOf(const QJsonObject& card, const QString& part) const override;
    QList<BoardCardMenuEntry> menuEntries(const QJsonObject& card) const override;
    QString cardTitle(const QJsonObject& card) const override;
    // The stages in board order, for the keyboard's menu to move a card as the card's own menu does.
    void setStages(JsonList stages) { m_stages = std::move(stages); }

private:
    JsonList m_stages;
    // Keeps the pictures scaled for the avatars it drew: painting fills it.
    std::unique_ptr<ContactAvatarPainter> m_avatars;
};

} // namespace oravela
