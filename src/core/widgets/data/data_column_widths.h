#pragma once

#include <QList>

namespace oravela {

// What a column of a data table asks of the room across the table.
struct DataColumnRoom
{
    // The width it is laid out at when there is room; 0: it shares what the fixed columns leave.
    int preferred = 0;
    // The least it keeps when room is short.
    int minimum = 0;
    // A sharing column's part of the room, against the other sharing columns' parts.
    int share = 1;
};

struct DataColumnWidths
{
    QList<int> widths;
    // Even at their minimums the columns are wider than the room: the table scrolls sideways.
    bool overflows = false;
};

// Lays the columns out across `available` pixels: fixed columns at their width and the sharing ones
// splitting the rest by their shares, none under its minimum; when that does not fit, the sharing ones keep their
// minimums and the fixed ones give up room in proportion to what they have above theirs.
DataColumnWidths layOutDataColumns(const QList<DataColumnRoom>& columns, int available);

} // namespace oravela
