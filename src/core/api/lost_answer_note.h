#pragma once

#include <QJsonObject>
#include <qcoro/qcorotask.h>

#include <memory>

namespace oravela {

// A dialog's write whose answer may be lost: `lost` is set when it was, so the screen behind reads its list
// again even when the user then leaves the dialog (the work may be done).
QCoro::Task<> notingLostAnswer(QCoro::Task<> write, std::shared_ptr<bool> lost);
// The same, for a write whose answer the dialog reads.
QCoro::Task<QJsonObject> notingLostAnswer(QCoro::Task<QJsonObject> write, std::shared_ptr<bool> lost);

} // namespace oravela
