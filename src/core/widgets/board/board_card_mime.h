#pragma once

#include <QString>

#include <optional>

class QMimeData;

namespace oravela {

// What a dragged board card carries: its id and the column it left.
struct BoardCardDrag
{
    QString cardId;
    QString fromColumnId;
};

inline const QString boardCardMimeType = QStringLiteral("application/x-oravela-board-card");

// New drag data for the card (the caller owns it until a drag takes it).
QMimeData* boardCardMime(const BoardCardDrag& drag);
// The card a drag carries; none for data of another kind.
std::optional<BoardCardDrag> boardCardFromMime(const QMimeData* mime);

} // namespace oravela
