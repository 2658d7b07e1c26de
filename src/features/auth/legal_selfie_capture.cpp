/*
 * Supplies the default capture: a coroutine that ends at once without a photo, whatever widget it
 * is given.
 */
#include "features/auth/legal_selfie_capture.h"

namespace oravela {

const Provider<LegalSelfieCapture> legalSelfieCaptureProvider { "legalSelfieCaptureProvider",
    [](ProviderScope&) {
        return std::make_unique<LegalSelfieCapture>(
            [](QWidget*) -> QCoro::Task<std::optional<QByteArray>> { co_return std::nullopt; });
    } };

} // namespace oravela
