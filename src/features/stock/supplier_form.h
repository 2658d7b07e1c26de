#pragma once

#include <QJsonObject>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace oravela {

// How the supplier form was left: with the trimmed name that was saved, or none; `unconfirmed` when a save's
// answer was lost, so the supplier may be stored under a name the opener must not guess.
struct SupplierFormEnd
{
    std::optional<QString> savedName;
    bool unconfirmed = false;

    // Whether the opener reads its list again.
    bool changed() const { return savedName.has_value() || unconfirmed; }
};

// The one form that creates (no supplier) or edits a supplier, filling itself from the company registry
// (CNPJ) and the postcode lookup.
QCoro::Task<SupplierFormEnd> showSupplierFormDialog(QWidget* context, std::optional<QJsonObject> supplier);

} // namespace oravela
