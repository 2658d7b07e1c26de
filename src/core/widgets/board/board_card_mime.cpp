/*
 * Packs a dragged card's id and source column into compact JSON under the board's own MIME type,
 * and reads them back from a drop.
 */
#include "core/widgets/board/board_card_mime.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>

namespace oravela {

QMimeData* boardCardMime(const BoardCardDrag& drag)
{
    auto* mime = new QMimeData;
    const QJsonObject payload { { "card", drag.cardId }, { "column", drag.fromColumnId } };
    mime->setData(boardCardMimeType, QJsonDocument(payload).toJson(QJsonDocument::Compact));
    return mime;
}

std::optional<BoardCardDrag> boardCardFromMime(const QMimeData* mime)
{
    if (!mime || !mime->hasFormat(boardCardMimeType))
        return std::nullopt;
    const QJsonObject payload = QJsonDocument::fromJson(mime->data(boardCardMimeType)).object();
    const QString card = payload.value(u"card").toString();
    // Malformed JSON ends here too, as does an id that isn't a string; a missing column still
    // passes, as empty text.
    if (card.isEmpty())
        return std::nullopt;
    return BoardCardDrag { card, payload.value(u"column").toString() };
}

} // namespace oravela
