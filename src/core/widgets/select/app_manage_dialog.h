#pragma once

#include <qcoro/qcorotask.h>

class QWidget;

namespace oravela {

// Lets a user fix a list without leaving the form that needed it: `content` (owned by the dialog) is shown
// over the form, and the task ends when the user closes it so the caller can reload its options.
QCoro::Task<> showAppManageDialog(QWidget* context, QWidget* content, int maxWidth = 720, int maxHeight = 640);

} // namespace oravela
