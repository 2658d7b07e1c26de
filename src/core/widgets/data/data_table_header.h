#pragma once

#include <QHeaderView>

class QTableView;

namespace oravela {

// The column titles of the kit's data table, drawn like the kit's sortable header labels: semi-bold soft
// ink, the cell padding, and an up or down arrow beside the title the rows are sorted by.
class DataTableHeader : public QHeaderView
{
    Q_OBJECT

public:
    explicit DataTableHeader(QWidget* parent = nullptr);

    // Draws the sort mark of `source` instead of its own (the header of a pinned column).
    void followSortOf(const QHeaderView* source) { m_sortSource = source; }
    // The width a section needs to show all of `title` with its padding (a sort mark beside it may cut it).
    int titleRoom(const QString& title) const;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    QFont titleFont() const;

    const QHeaderView* m_sortSource = nullptr;
};

// The look of every kit table view: no grid, whole rows selected, no editing in place, one line of text per
// cell, rows dataTableMetrics::rowHeight tall scrolled by the pixel, no row numbers, and a DataTableHeader,
// which it answers.
DataTableHeader* setUpDataTableView(QTableView* view);

} // namespace oravela
