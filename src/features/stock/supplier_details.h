#pragma once

#include <QJsonObject>
#include <qcoro/qcorotask.h>

class QWidget;

namespace oravela {

// A supplier's purchases (register, edit, delete), the stock items it sells (link, unlink) and its
// attachments (add, open, copy the address, delete). Completes when it is closed; the opener reloads.
QCoro::Task<> showSupplierDetailsDialog(QWidget* context, QJsonObject supplier);

} // namespace oravela
