/*
 * Works out where dragged cards and columns of a board go, on the JSON the board is stored as.
 * BoardKeys names the fields, so the same code serves boards with different field names. Ids are
 * compared as text. moveBoardCard edits the columns it is given; the other functions only read and
 * return what they find or the values to store.
 */
#include "core/utils/board_order.h"

#include <algorithm>

namespace oravela {

namespace {

QString boardRecordId(const QJsonObject& record) { return jsonIdAsString(record.value(u"id")).value_or(QString()); }

qint64 boardColumnPositionAt(const JsonList& columns, int index, const BoardKeys& keys)
{
    // A column without a stored position counts as standing at its index.
    return jsonWholePart(columns.at(index).value(keys.columnPosition)).value_or(index);
}

} // namespace

int boardStoredDropPosition(
    const QStringList& storedIds, const QString& draggedId, const std::optional<QString>& beforeCardId)
{
    const qsizetype own = storedIds.indexOf(draggedId);
    // Dropped before itself, the card keeps its place; it is missing from the list searched below,
    // which would send it to the end.
    if (beforeCardId && *beforeCardId == draggedId && own >= 0)
        return int(own);
    QStringList others = storedIds;
    if (own >= 0)
        others.removeAt(own);
    if (!beforeCardId)
        return int(others.size());
    // Positions are counted without the dragged card: in a, b, c, dropping a before c searches b,
    // c and gives 1. An unknown card means the end.
    const qsizetype before = others.indexOf(*beforeCardId);
    return int(before < 0 ? others.size() : before);
}

QStringList boardCardIds(const QJsonObject& column, const BoardKeys& keys)
{
    return boardCardIdsOf(readList(column, keys.cards));
}

QStringList boardCardIdsOf(const JsonList& cards)
{
    QStringList ids;
    ids.reserve(cards.size());
    for (const QJsonObject& card : cards) {
        // Cards without a usable id are left out, so the ids can be fewer than the cards and their
        // indices need not match.
        if (const std::optional<QString> id = jsonIdAsString(card.value(u"id")))
            ids.append(*id);
    }
    return ids;
}

// The cards are read once for both: a board of a thousand cards is read at each redraw.
BoardColumnData boardStoredColumn(const QJsonObject& column, const BoardKeys& keys)
{
    JsonList cards = readList(column, keys.cards);
    // Must come before the cards are moved into the result.
    QStringList ids = boardCardIdsOf(cards);
    return { column, std::move(cards), std::move(ids) };
}

std::optional<QJsonObject> boardCard(const JsonList& columns, const QString& cardId, const BoardKeys& keys)
{
    for (const QJsonObject& column : columns) {
        for (const QJsonObject& card : readList(column, keys.cards)) {
            if (boardRecordId(card) == cardId)
                return card;
        }
    }
    return std::nullopt;
}

std::optional<QString> boardColumnOfCard(const JsonList& columns, const QString& cardId, const BoardKeys& keys)
{
    for (const QJsonObject& column : columns) {
        if (boardCardIds(column, keys).contains(cardId))
            return boardRecordId(column);
    }
    return std::nullopt;
}

int boardStoredCardCount(const JsonList& columns, const QString& columnId, const BoardKeys& keys)
{
    for (const QJsonObject& column : columns) {
        if (boardRecordId(column) == columnId)
            return int(readArray(column, keys.cards).size());
    }
    return 0;
}

bool moveBoardCard(
    JsonList& columns, const QString& cardId, const QString& toColumnId, int position, const BoardKeys& keys)
{
    const std::optional<QJsonObject> found = boardCard(columns, cardId, keys);
    const auto target = std::find_if(columns.begin(), columns.end(),
        [&toColumnId](const QJsonObject& column) { return boardRecordId(column) == toColumnId; });
    // Both ends are checked before anything is changed, so a false result leaves the columns
    // untouched.
    if (!found || target == columns.end())
        return false;
    // A copy, since the original is removed from its column below.
    QJsonObject moved = *found;
    moved.insert(keys.cardColumn, toColumnId);
    for (QJsonObject& column : columns) {
        const QJsonArray cards = readArray(column, keys.cards);
        QJsonArray kept;
        for (const QJsonValue& card : cards) {
            // Removes the card from every column that has it, so it ends up on the board once.
            if (boardRecordId(card.toObject()) != cardId)
                kept.append(card);
        }
        // Columns that lost no card are not rewritten.
        if (kept.size() != cards.size())
            column.insert(keys.cards, kept);
    }
    // Read after the removal, so a move within one column counts its position without the card, as
    // boardStoredDropPosition does.
    QJsonArray cards = readArray(*target, keys.cards);
    // A position out of range goes to the nearest end: -1 to the front, 99 in a column of three to
    // the back.
    cards.insert(std::clamp(qsizetype(position), qsizetype(0), cards.size()), moved);
    target->insert(keys.cards, cards);
    return true;
}

std::optional<BoardColumnSwap> boardColumnSwap(
    const JsonList& columns, int fromIndex, int toIndex, const BoardKeys& keys)
{
    const int count = int(columns.size());
    if (fromIndex == toIndex || fromIndex < 0 || toIndex < 0 || fromIndex >= count || toIndex >= count)
        return std::nullopt;
    const qint64 moving = boardColumnPositionAt(columns, fromIndex, keys);
    const qint64 other = boardColumnPositionAt(columns, toIndex, keys);
    // Each column gets the other's position: with 10 and 20 stored, the moving column takes 20 and
    // the other takes 10. Columns between them keep theirs.
    return BoardColumnSwap { boardRecordId(columns.at(fromIndex)), other, boardRecordId(columns.at(toIndex)), moving };
}

} // namespace oravela
