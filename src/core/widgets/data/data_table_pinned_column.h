#pragma once

#include <QList>
#include <QObject>
#include <QRect>

class QAbstractItemDelegate;
class QModelIndex;
class QTableView;

namespace oravela {

// A column of a data table held at an edge of its view while the other columns scroll sideways beneath
// it: a second view of the same rows, selection and vertical scroll, laid over the main view's edge. The
// table pins the column that names its rows at the start (with the tick column before it) and its buttons
// at the end once its columns no longer fit, and a column it is told to keep in view just before the buttons.
struct PinnedPart
{
    int column = -1;
    int width = 0;
    // Taken; none: the view's own.
    QAbstractItemDelegate* delegate = nullptr;
};

class DataTablePinnedColumn : public QObject
{
    Q_OBJECT

public:
    // `name`: the view's object name, which the style sheet draws its rule by.
    DataTablePinnedColumn(QTableView* main, Qt::Edge edge, const QString& name);
    ~DataTablePinnedColumn() override;
    Q_DISABLE_COPY_MOVE(DataTablePinnedColumn)

    QTableView* view() const { return m_view; }
    // Holds the parts' columns at the edge side by side, in their order; none lets them scroll with the
    // others again.
    void pin(const QList<PinnedPart>& parts);
    // The widths of the columns held, in their order.
    void setWidths(const QList<int>& widths);
    // At the end edge: the pixels left between it and the edge, for another pinned column there.
    void setInset(int inset);
    const QList<int>& columns() const { return m_columns; }
    // Where the cell of `index` is drawn, in the main view's viewport coordinates; empty when not pinned.
    QRect cellRect(const QModelIndex& index) const;
    // Follows the main view's selection mode and redraws the header (its sort mark).
    void follow();

Q_SIGNALS:
    void clicked(const QModelIndex& index);
    void headerClicked(int section);
    // A right click on one of its rows.
    void menuRequested(const QModelIndex& index, QPoint globalPos);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();
    void updateShown();

    QTableView* m_main;
    QTableView* m_view;
    QObject* m_mainViewport;
    QObject* m_ownViewport;
    Qt::Edge m_edge;
    QList<QAbstractItemDelegate*> m_delegates;
    QList<int> m_columns;
    int m_width = 0;
    int m_inset = 0;
};

} // namespace oravela
