#include "stand_in_camera.h"

namespace oravela::tests {

StandInCamera::StandInCamera(ProviderScope& scope, std::function<CameraPhoto()> next)
{
    scope.overrideWith(cameraCaptureProvider, [next = std::move(next), record = m_record](ProviderScope&) {
        return std::make_unique<CameraCapture>([next, record](QWidget*, CameraShot shot) -> QCoro::Task<CameraPhoto> {
            ++record->captures;
            record->lastShot = shot;
            co_return next();
        });
    });
}

} // namespace oravela::tests
