#pragma once

#include <QRect>

class QListView;
class QStringListModel;
class QWidget;

namespace oravela::tests {

// A list of `rows` painted rows ("Paciente 1"…) filling `parent`, scrolled by pixels, shown.
QListView* paintedRowsList(QWidget* parent, int rows = 60);
QStringListModel* rowsOf(const QListView* list);
// The list scrolled to its end: its last row, in `into`'s coordinates.
QRect lastRowScrolledToEnd(QListView* list, const QWidget* into);

} // namespace oravela::tests
