// Where a completer's list goes beside its field: below while it fits in the room the field scrolls in, above
// when there is more room there, cut to the room, never over the field nor past the room's sides.

#include "core/widgets/fields/completion_list_placement.h"

#include <gtest/gtest.h>

using namespace oravela;

TEST(CompletionListPlacementTest, TheListKeepsToTheRoomBesideItsField)
{
    const QRect room(100, 100, 800, 500); // bottom 599, right 899
    const struct
    {
        const char* name;
        QRect list;
        QRect field;
        QRect placed;
    } cases[] = {
        { "fits below", { 200, 238, 300, 120 }, { 200, 200, 300, 40 }, { 200, 240, 300, 120 } },
        { "last field of the body: above", { 200, 588, 300, 120 }, { 200, 550, 300, 40 }, { 200, 430, 300, 120 } },
        { "more room below than above: below, cut", { 200, 338, 300, 400 }, { 200, 300, 300, 40 },
            { 200, 340, 300, 260 } },
        { "more room above: above, cut", { 200, 458, 300, 500 }, { 200, 420, 300, 40 }, { 200, 100, 300, 320 } },
        { "past the right side", { 700, 238, 300, 120 }, { 700, 200, 150, 40 }, { 600, 240, 300, 120 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QRect placed = CompletionListPlacement::placed(c.list, c.field, room, 30);
        EXPECT_EQ(placed, c.placed);
        EXPECT_FALSE(placed.intersects(c.field));
    }
}

TEST(CompletionListPlacementTest, AFieldWithNoRoomAroundItStillShowsARow)
{
    const QRect room(0, 0, 400, 60);
    const QRect placed = CompletionListPlacement::placed({ 0, 48, 200, 120 }, { 0, 10, 200, 40 }, room, 30);
    EXPECT_EQ(placed.height(), 30);
    EXPECT_EQ(placed.top(), 50) << "below, where there is more room";
}
