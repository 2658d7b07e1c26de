#pragma once

#include <QObject>
#include <QRect>

class QAbstractItemDelegate;
class QModelIndex;
class QTableView;

namespace oravela {

// One column of a data table held at an edge of its view while the other columns scroll sideways beneath
// it: a second view of the same rows, selection and vertical scroll, laid over the main view's edge. The
// table pins the column that names its rows at the start and its buttons at the end once its columns no
// longer fit, and a column it is told to keep in view just before the buttons.
class DataTablePinnedColumn : public QObject
{
    Q_OBJECT

public:
    // `name`: the view's object name, which the style sheet draws its rule by.
    DataTablePinnedColumn(QTableView* main, Qt::Edge edge, const QString& name);
    ~DataTablePinnedColumn() override;
    Q_DISABLE_COPY_MOVE(DataTablePinnedColumn)

    QTableView* view() const { return m_view; }
    // Holds `column` at the edge, `width` wide, drawn by `delegate` (taken; none: the view's own); -1 lets it
    // scroll with the others again.
    void pin(int column, int width, QAbstractItemDelegate* delegate);
    void setWidth(int width);
    // At the end edge: the pixels left between it and the edge, for another pinned column there.
    void setInset(int inset);
    int column() const { return m_column; }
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
    QAbstractItemDelegate* m_delegate = nullptr;
    int m_column = -1;
    int m_width = 0;
    int m_inset = 0;
};

} // namespace oravela
