#pragma once

#include <QString>

namespace oravela {

// How a board takes its cards. Boards differ: some move cards only through their menus, some services put a
// moved card last in its new column whatever place it was let go at, and some boards refuse a card dragged
// back over the column it came from.
struct BoardDragRules
{
    bool cardsDraggable = true;
    // A card let go anywhere on a column lands at its end: no bar between cards is offered.
    bool dropAtEnd = false;
    // A card dragged over its own column is refused there (nothing is dropped, the column does not light up).
    bool refuseOwnColumn = false;
    // What a column without cards says, at rest and while a dragged card hovers over it (the first when the
    // second is empty); nothing when both are empty.
    QString emptyText;
    QString emptyDropText;

    bool operator==(const BoardDragRules&) const = default;
};

} // namespace oravela
