#pragma once

#include "core/state/provider_scope.h"
#include "core/widgets/camera/camera_capture.h"

#include <functional>
#include <memory>

namespace oravela::tests {

// Stands in for the whole capture, dialog included: each capture answers what `next` gives at that moment
// (a photo, a cancelled capture or no camera), and counts the captures asked for.
class StandInCamera
{
public:
    explicit StandInCamera(ProviderScope& scope, std::function<CameraPhoto()> next);

    int captures() const { return *m_captures; }

private:
    std::shared_ptr<int> m_captures = std::make_shared<int>(0);
};

} // namespace oravela::tests
