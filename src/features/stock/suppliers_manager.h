#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace oravela {

// A small list of the clinic's suppliers to pick one for a field, or add, edit or remove one on the way.
// Completes with the trimmed name of the supplier picked, or, closed with "Fechar", the name saved last in
// it (none when nothing was saved or it was dismissed).
QCoro::Task<std::optional<QString>> showSuppliersManagerDialog(QWidget* context);

} // namespace oravela
