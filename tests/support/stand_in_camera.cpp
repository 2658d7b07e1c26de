/*
 * Overrides the camera provider with captures that answer from `next`; the count is shared, so it
 * stays valid without this object.
 */
#include "stand_in_camera.h"

namespace oravela::tests {

StandInCamera::StandInCamera(ProviderScope& scope, std::function<CameraPhoto()> next)
{
    scope.overrideWith(cameraCaptureProvider, [next = std::move(next), count = m_captures](ProviderScope&) {
        return std::make_unique<CameraCapture>([next, count](QWidget*, CameraShot) -> QCoro::Task<CameraPhoto> {
            ++*count;
            co_return next();
        });
    });
}

} // namespace oravela::tests
