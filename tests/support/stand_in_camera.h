#pragma once

#include "core/device/camera_photo.h"
#include "core/state/provider_scope.h"

#include <functional>

namespace oravela::tests {

// Stands in for the device's camera: each capture answers what `next` gives at that moment (a photo, a
// cancelled capture or no camera), and counts the captures asked for.
class StandInCamera
{
public:
    explicit StandInCamera(ProviderScope& scope, std::function<CameraPhoto()> next);

    int captures() const { return *m_captures; }

private:
    std::shared_ptr<int> m_captures = std::make_shared<int>(0);
};

} // namespace oravela::tests
