/*
 * Works in two steps: `layOutDataColumns` first adds up what the fixed columns prefer and the
 * sharing ones need at least. If that fits, `shareOut` splits the rest among the sharing columns;
 * if not, the fixed columns shrink between their preferred width and their minimum. All sums are
 * whole pixels, so both ways end by handing out what rounding down leaves.
 */
#include "core/widgets/data/data_column_widths.h"

#include <algorithm>

namespace oravela {

namespace {

// Splits `room` over the sharing columns by their shares, raising to its minimum any column whose part
// falls short and splitting again what is left among the others.
void shareOut(const QList<DataColumnRoom>& columns, int room, QList<int>& widths)
{
    QList<int> open;
    for (int i = 0; i < columns.size(); ++i) {
        if (columns[i].preferred == 0)
            open.append(i);
    }
    const auto sharesOf = [&columns](const QList<int>& open) {
        qint64 total = 0;
        for (const int column : open)
            total += std::max(1, columns[column].share);
        return total;
    };
    const auto partOf = [&columns](int column, int room, qint64 shares) {
        return int(qint64(room) * std::max(1, columns[column].share) / shares);
    };
    // Raising one column changes both the room and the total of shares, so the search starts over
    // after each. With 300 pixels, equal shares and minimums 150, 50 and 50, the parts are 100
    // each: the first is raised to 150, and the others then split 150 into 75 each. Every pass
    // closes a column, so the loop ends.
    bool raised = true;
    while (raised && !open.isEmpty()) {
        raised = false;
        const qint64 shares = sharesOf(open);
        for (int k = 0; k < open.size(); ++k) {
            const int column = open[k];
            if (columns[column].minimum > partOf(column, room, shares)) {
                widths[column] = columns[column].minimum;
                room -= widths[column];
                open.removeAt(k);
                raised = true;
                break;
            }
        }
    }
    if (open.isEmpty())
        return;
    const qint64 shares = sharesOf(open);
    // Each part is rounded down, so `left` ends below the number of open columns and one pixel
    // each is enough to use it up.
    int left = room;
    for (const int column : std::as_const(open)) {
        widths[column] = std::max(partOf(column, room, shares), columns[column].minimum);
        left -= partOf(column, room, shares);
    }
    // The first columns take the pixels rounding leaves over.
    for (int k = 0; k < open.size() && left > 0; ++k, --left)
        ++widths[open[k]];
}

} // namespace

DataColumnWidths layOutDataColumns(const QList<DataColumnRoom>& columns, int available)
{
    DataColumnWidths result;
    result.widths.fill(0, columns.size());
    int fixedPreferred = 0;
    int fixedMinimum = 0;
    int sharedMinimum = 0;
    for (const DataColumnRoom& column : columns) {
        // A fixed column whose minimum exceeds its preferred width counts with the latter, so
        // `above` cannot go negative.
        const int minimum = column.preferred > 0 ? std::min(column.minimum, column.preferred) : column.minimum;
        (column.preferred > 0 ? fixedMinimum : sharedMinimum) += minimum;
        fixedPreferred += column.preferred;
    }
    if (fixedPreferred + sharedMinimum <= available) {
        for (int i = 0; i < columns.size(); ++i)
            result.widths[i] = columns[i].preferred;
        shareOut(columns, available - fixedPreferred, result.widths);
        return result;
    }
    const int above = fixedPreferred - fixedMinimum;
    const int spare = std::max(0, available - sharedMinimum - fixedMinimum);
    int given = 0;
    for (int i = 0; i < columns.size(); ++i) {
        const DataColumnRoom& column = columns[i];
        if (column.preferred == 0) {
            result.widths[i] = column.minimum;
            continue;
        }
        const int minimum = std::min(column.minimum, column.preferred);
        // Two columns preferring 200 and 300 with minimums of 100, in 350 pixels, have 300 above
        // their minimums and 150 spare: they get 50 and 100 more, so 150 and 200. The product is
        // taken in 64 bits.
        const int extra = above > 0 ? int(qint64(column.preferred - minimum) * spare / above) : 0;
        result.widths[i] = minimum + std::min(extra, column.preferred - minimum);
        given += result.widths[i];
    }
    result.overflows = sharedMinimum + fixedMinimum > available;
    // Rounding down leaves a few pixels: the widest fixed column takes them, so the row ends at the edge.
    if (!result.overflows && above > 0) {
        const int left = available - sharedMinimum - given;
        int widest = -1;
        for (int i = 0; i < columns.size(); ++i) {
            if (columns[i].preferred > result.widths[i] && (widest < 0 || result.widths[i] > result.widths[widest]))
                widest = i;
        }
        if (widest >= 0)
            result.widths[widest] += std::min(left, columns[widest].preferred - result.widths[widest]);
    }
    return result;
}

} // namespace oravela
