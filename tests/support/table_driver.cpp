/*
 * Clicks a table action that has no widget of its own, by asking the cell's delegate what lies
 * under each pixel of the cell's middle line.
 */
#include "table_driver.h"

#include "core/widgets/data/actions_cell_delegate.h"
#include "core/widgets/data/data_table.h"

#include <QTableView>
#include <QTest>

namespace oravela::tests {

bool clickTableAction(DataTable& table, const QString& recordId, const QString& key)
{
    QTableView* view = table.view();
    const QRect cell = table.cellRect(recordId, QStringLiteral("actions"));
    auto* actions = qobject_cast<ActionsCellDelegate*>(view->itemDelegateForIndex(view->indexAt(cell.center())));
    if (!actions)
        return false;
    // The buttons are painted: find the first column of pixels of this one.
    for (int x = cell.left(); x <= cell.right(); ++x) {
        const QPoint at(x, cell.center().y());
        if (actions->actionAt(view->indexAt(at), at) == key) {
            // The scan meets the button at its left edge, so the click goes 8 pixels further in:
            // found at 40, clicked at 48.
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(x + 8, at.y()));
            return true;
        }
    }
    return false;
}

} // namespace oravela::tests
