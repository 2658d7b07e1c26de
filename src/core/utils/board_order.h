#pragma once

#include "core/json/json_read.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace oravela {

// The widget-free rules of the kit's board (core/widgets/board): a board is a list of column records, each
// holding its cards in their stored order under one key. The board shows a column's cards filtered and
// sorted, so a place on screen is never an index of the stored order: a drop names the card it landed
// before, and the stored index is worked out from that.

// One column as a board shows it: its record (with an "id"), the cards shown in the order shown (after
// the screen's filters and sort), and the ids of all its cards in their stored order, into which a drop is
// translated.
struct BoardColumnData
{
    QJsonObject column;
    JsonList shownCards;
    QStringList storedCardIds;

    QString id() const { return jsonIdAsString(column.value(u"id")).value_or(QString()); }
};

// Where a card lands in a column's stored order when it is dropped before the card `beforeCardId` (or,
// without one, at the end). The index is counted with the dragged card taken out of the column, as the
// service and moveBoardCard count it. A drop on the dragged card itself keeps its own place.
int boardStoredDropPosition(
    const QStringList& storedIds, const QString& draggedId, const std::optional<QString>& beforeCardId);

// The keys a board's records use.
struct BoardKeys
{
    // The list of cards inside a column record.
    QString cards = QStringLiteral("tasks");
    // The column id a card carries.
    QString cardColumn = QStringLiteral("column_id");
    // A column's stored position.
    QString columnPosition = QStringLiteral("position");
};

// The card ids of a column record, in stored order (cards without an id are skipped).
QStringList boardCardIds(const QJsonObject& column, const BoardKeys& keys = {});
// The same, of a column's cards already read.
QStringList boardCardIdsOf(const JsonList& cards);
// A column shown with all its cards, in stored order.
BoardColumnData boardStoredColumn(const QJsonObject& column, const BoardKeys& keys = {});
// The card with this id, wherever it lies on the board.
std::optional<QJsonObject> boardCard(const JsonList& columns, const QString& cardId, const BoardKeys& keys = {});
// The column holding the card; none when no column holds it.
std::optional<QString> boardColumnOfCard(const JsonList& columns, const QString& cardId, const BoardKeys& keys = {});
// The number of stored cards of the column with this id (0 when there is none).
int boardStoredCardCount(const JsonList& columns, const QString& columnId, const BoardKeys& keys = {});

// Moves a card on the board held locally (the optimistic half of a move the service is told about): the
// card is taken out of every column and a copy, carrying the target column's id, goes into that column at
// `position` (kept within the column). False, with the board unchanged, when the card or the column is
// not on it.
bool moveBoardCard(
    JsonList& columns, const QString& cardId, const QString& toColumnId, int position, const BoardKeys& keys = {});

// The two writes that swap a column with a neighbour: each column takes the other's stored position (its
// index when it has none).
struct BoardColumnSwap
{
    QString movingId;
    qint64 movingPosition = 0;
    QString otherId;
    qint64 otherPosition = 0;
};
// None unless both indices lie on the board and differ.
std::optional<BoardColumnSwap> boardColumnSwap(
    const JsonList& columns, int fromIndex, int toIndex, const BoardKeys& keys = {});

} // namespace oravela
