#pragma once

#include <QJsonObject>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace oravela {

// The one form that creates (no supplier) or edits a supplier, filling itself from the company registry
// (CNPJ) and the postcode lookup. Completes with the trimmed name that was saved, or none when it was
// closed without a successful save.
QCoro::Task<std::optional<QString>> showSupplierFormDialog(QWidget* context, std::optional<QJsonObject> supplier);

} // namespace oravela
