#pragma once

class QTableView;

namespace oravela {

// The most rows of the view's default height its screen could show at once: what a first frame of a long
// table needs measured, the rest waiting until that frame is out.
int tableRowsEverInSight(const QTableView& view);

} // namespace oravela
