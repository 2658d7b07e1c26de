/*
 * Divides the screen's available height by the default row height, assuming 1080 px without a
 * screen.
 */
#include "core/widgets/data/table_rows_in_sight.h"

#include <QHeaderView>
#include <QScreen>
#include <QTableView>

#include <algorithm>

namespace oravela {

int tableRowsEverInSight(const QTableView& view)
{
    const QScreen* screen = view.screen();
    const int height = screen ? screen->availableGeometry().height() : 1080;
    // The extra row covers one cut off: 1080 / 50 + 1 = 22.
    return height / std::max(1, view.verticalHeader()->defaultSectionSize()) + 1;
}

} // namespace oravela
