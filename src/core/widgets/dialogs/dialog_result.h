#pragma once

#include <QDialog>
#include <qcoro/qcorotask.h>

#include <optional>

namespace oravela {

// Opens the dialog without blocking (QDialog::open, never exec; a popup is just shown) and answers its
// result code, on a later turn of the event loop; nullopt when it was destroyed before it finished, so no
// waiting coroutine is left behind when a dialog's parent goes away. The caller keeps ownership of the dialog.
QCoro::Task<std::optional<int>> openDialog(QDialog* dialog);

} // namespace oravela
