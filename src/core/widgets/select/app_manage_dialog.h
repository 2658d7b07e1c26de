#pragma once

#include <qcoro/qcorotask.h>

class QWidget;

namespace oravela {

// Shows the settings page that manages a list (categories, rooms, procedures…) in a dialog at most
// `maxWidth` × `maxHeight`, with a close button over its top right corner; completes when it closes.
// The dialog takes ownership of `content`.
QCoro::Task<> showAppManageDialog(QWidget* context, QWidget* content, int maxWidth = 720, int maxHeight = 640);

} // namespace oravela
