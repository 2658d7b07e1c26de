#pragma once

#include <QFont>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

class QModelIndex;
class QTableView;

namespace oravela {

class JsonRecordModel;

// The rows of a data table with a column that grows (DataColumn::expandable, or stacked buttons): which rows the
// user opened, kept by their record's id so that a sort or a filter leaves them open, and each row's height
// measured from its wrapped text at its column's width and its buttons, the same in the main view and in the
// pinned ones.
class DataTableExpandableRows : public QObject
{
    Q_OBJECT

public:
    DataTableExpandableRows(QTableView* main, const JsonRecordModel* records);

    // A pinned view of the same rows: its rows get the same heights.
    void follow(QTableView* view);
    bool isExpanded(const QModelIndex& index) const;
    // Opens or closes the row of `index` and lays the rows out again.
    void toggle(const QModelIndex& index);
    // The cell of the `row`-th row shown that has a link to open or close it, or an invalid index.
    QModelIndex linkedCell(int row) const;
    // Gives the views each row's height, measured again only when the rows, an opened row, the font or a
    // growing text's width changed since: the table asks on every layout of its columns.
    void measure();

private:
    enum class RowsFirstMeasured { inSight, all };
    void measure(RowsFirstMeasured first);
    void listen();
    // What the heights were measured for, per column: -1 when hidden, else a growing text's width.
    QList<int> measuredShape() const;
    QString keyOf(const QModelIndex& index) const;
    // The lines the cell's whole text wraps to at its column's width, counted up to its expanded most.
    int linesOf(const QModelIndex& index) const;
    int heightOf(int row) const;
    void measureRows(int first, int end);
    void giveHeights() const;

    QTableView* m_main;
    const JsonRecordModel* m_records;
    QList<QPointer<QTableView>> m_views;
    QSet<QString> m_expanded;
    // Per column, the lines each text wraps to at the width it was measured at: a redraw of the same rows,
    // sorted or filtered anew, lays out no text again.
    mutable QHash<int, QHash<QString, int>> m_lines;
    mutable QHash<int, int> m_measuredWidths;
    QList<int> m_heights;
    QList<int> m_heightsShape;
    QFont m_heightsFont;
    bool m_heightsStale = true;
    // Counts the measures begun: the rest of an earlier one, left for after a frame, is dropped.
    int m_heightsRound = 0;
};

} // namespace oravela
