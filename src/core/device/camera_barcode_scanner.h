#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace oravela {

// The desktop scans no barcodes with a camera: always nothing, so the prompt stays open for a typed code.
QCoro::Task<std::optional<QString>> scanBarcodeWithCamera();

} // namespace oravela
