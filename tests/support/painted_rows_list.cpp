/*
 * Builds a plain list of numbered rows inside a parent widget and measures where its last row
 * lands. Both functions work on the same view, whose string model is its child and goes with it.
 */
#include "painted_rows_list.h"

#include <QListView>
#include <QScrollBar>
#include <QStringList>
#include <QStringListModel>

namespace oravela::tests {

QListView* paintedRowsList(QWidget* parent, int rows)
{
    auto* list = new QListView(parent);
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    QStringList texts;
    for (int row = 1; row <= rows; ++row)
        texts << QStringLiteral("Paciente %1").arg(row);
    list->setModel(new QStringListModel(texts, list));
    list->setGeometry(parent->rect());
    list->show();
    return list;
}

QStringListModel* rowsOf(const QListView* list) { return qobject_cast<QStringListModel*>(list->model()); }

QRect lastRowScrolledToEnd(QListView* list, const QWidget* into)
{
    // The scroll comes first because visualRect answers for the current scroll position, in the
    // viewport's coordinates; mapTo then needs `into` to be an ancestor of the viewport.
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
    const QAbstractItemModel* model = list->model();
    const QRect row = list->visualRect(model->index(model->rowCount() - 1, 0));
    return QRect(list->viewport()->mapTo(into, row.topLeft()), row.size());
}

} // namespace oravela::tests
