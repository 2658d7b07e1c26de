// The board kit's rules without widgets: where a drop lands in a column's stored order (whatever the
// column shows), the card moved on the board held locally, the swap of two columns, and the gate that keeps
// a reload asked before a move from undoing it.

#include "core/utils/board_move_gate.h"
#include "core/utils/board_order.h"

#include <QJsonArray>

#include <gtest/gtest.h>

using namespace oravela;

namespace {

QJsonObject boardOrderColumn(const QString& id, const QStringList& cards, std::optional<int> position = {})
{
    QJsonArray tasks;
    for (const QString& card : cards)
        tasks.append(QJsonObject { { "id", card }, { "column_id", id } });
    QJsonObject column { { "id", id }, { "tasks", tasks } };
    if (position)
        column.insert("position", *position);
    return column;
}

} // namespace

TEST(BoardOrder, DropsLandInTheStoredOrder)
{
    struct Case
    {
        const char* name;
        QStringList stored;
        QString dragged;
        std::optional<QString> before;
        int position;
    };
    const Case cases[] = {
        // Shown as stored (no filter, manual order).
        { "second onto the fourth", { "a", "b", "c", "d" }, "b", "d", 2 },
        { "fourth onto the second", { "a", "b", "c", "d" }, "d", "b", 1 },
        { "own column's end", { "a", "b", "c" }, "a", std::nullopt, 2 },
        { "another column's end", { "a", "b", "c" }, "x", std::nullopt, 3 },
        { "onto itself", { "a", "b", "c", "d" }, "c", "c", 2 },
        { "from another column before the first", { "a", "b" }, "x", "a", 0 },
        // Shown filtered ("c" and "e" only): before "e" is index 4 of the stored order, not 1.
        { "filtered, before the second shown", { "a", "b", "c", "d", "e" }, "x", "e", 4 },
        { "filtered, own card before another", { "a", "b", "c", "d", "e" }, "a", "e", 3 },
        // Shown sorted backwards: the shown order never counts, only the card it landed before.
        { "sorted, before the card shown first", { "a", "b", "c" }, "x", "c", 2 },
        { "a card not in the column", { "a", "b" }, "x", "zz", 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(boardStoredDropPosition(c.stored, c.dragged, c.before), c.position);
    }
}

TEST(BoardOrder, MovingACardHeldLocally)
{
    JsonList columns { boardOrderColumn("k1", { "a", "b", "c" }), boardOrderColumn("k2", { "d" }) };
    ASSERT_TRUE(moveBoardCard(columns, "b", "k2", 0));
    EXPECT_EQ(boardCardIds(columns.at(0)), (QStringList { "a", "c" }));
    EXPECT_EQ(boardCardIds(columns.at(1)), (QStringList { "b", "d" }));
    EXPECT_EQ(boardCard(columns, "b")->value(u"column_id"), "k2");
    // Past the end stays at the end; a card appearing twice is taken out everywhere.
    QJsonArray twice = columns.at(0).value(u"tasks").toArray();
    twice.append(QJsonObject { { "id", "d" } });
    columns[0].insert("tasks", twice);
    ASSERT_TRUE(moveBoardCard(columns, "d", "k1", 99));
    EXPECT_EQ(boardCardIds(columns.at(0)), (QStringList { "a", "c", "d" }));
    EXPECT_EQ(boardCardIds(columns.at(1)), (QStringList { "b" }));
    EXPECT_EQ(boardColumnOfCard(columns, "b"), "k2");
    EXPECT_EQ(boardStoredCardCount(columns, "k1"), 3);
    // Shown as stored: the cards with an id name the order, one without shows but holds no place.
    QJsonArray withoutId = columns.at(1).value(u"tasks").toArray();
    withoutId.append(QJsonObject { { "title", "sem id" } });
    columns[1].insert("tasks", withoutId);
    const BoardColumnData stored = boardStoredColumn(columns.at(1));
    EXPECT_EQ(stored.id(), "k2");
    EXPECT_EQ(stored.shownCards.size(), 2);
    EXPECT_EQ(stored.storedCardIds, (QStringList { "b" }));
    const JsonList before = columns;
    EXPECT_FALSE(moveBoardCard(columns, "a", "k9", 0));
    EXPECT_FALSE(moveBoardCard(columns, "zz", "k1", 0));
    EXPECT_EQ(columns, before);
}

TEST(BoardOrder, SwappingColumnsExchangesTheirStoredPositions)
{
    const JsonList stored { boardOrderColumn("k1", {}, 10), boardOrderColumn("k2", {}, 20),
        boardOrderColumn("k3", {}) };
    const std::optional<BoardColumnSwap> left = boardColumnSwap(stored, 1, 0);
    ASSERT_TRUE(left);
    EXPECT_EQ(left->movingId, "k2");
    EXPECT_EQ(left->movingPosition, 10);
    EXPECT_EQ(left->otherId, "k1");
    EXPECT_EQ(left->otherPosition, 20);
    // Without a position a column's index stands for it.
    const std::optional<BoardColumnSwap> right = boardColumnSwap(stored, 1, 2);
    ASSERT_TRUE(right);
    EXPECT_EQ(right->movingPosition, 2);
    EXPECT_EQ(right->otherPosition, 20);
    EXPECT_FALSE(boardColumnSwap(stored, 0, 0));
    EXPECT_FALSE(boardColumnSwap(stored, 2, 3));
    EXPECT_FALSE(boardColumnSwap(stored, -1, 0));
}

TEST(BoardMoveGate, AReloadAskedBeforeAMoveIsAskedAgainAfterIt)
{
    BoardMoveGate gate;
    // A load with no move since applies.
    EXPECT_EQ(gate.answer(gate.loadStarted()), BoardMoveGate::Verdict::apply);

    // Load, move, the load answers while the move is on its way: dropped, and loaded again once it is answered.
    const BoardMoveGate::Ticket before = gate.loadStarted();
    gate.moveStarted();
    EXPECT_EQ(gate.answer(before), BoardMoveGate::Verdict::drop);
    gate.moveStarted();
    EXPECT_FALSE(gate.moveFinished()) << "another move is still on its way";
    EXPECT_TRUE(gate.moveFinished());
    EXPECT_EQ(gate.answer(gate.loadStarted()), BoardMoveGate::Verdict::apply);

    // The move was answered first: the late answer is dropped and loaded again at once.
    const BoardMoveGate::Ticket late = gate.loadStarted();
    gate.moveStarted();
    EXPECT_FALSE(gate.moveFinished());
    EXPECT_EQ(gate.answer(late), BoardMoveGate::Verdict::dropAndReload);
    EXPECT_EQ(gate.movesInFlight(), 0);
}
