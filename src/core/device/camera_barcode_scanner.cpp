/*
 * Completes at once with no code, without reaching for a camera.
 */
#include "core/device/camera_barcode_scanner.h"

namespace oravela {

QCoro::Task<std::optional<QString>> scanBarcodeWithCamera() { co_return std::nullopt; }

} // namespace oravela
