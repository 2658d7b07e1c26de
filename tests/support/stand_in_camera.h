#pragma once

#include "core/state/provider_scope.h"
#include "core/widgets/camera/camera_capture.h"

#include <functional>
#include <optional>

namespace oravela::tests {

// Stands in for the whole capture, dialog included: each capture answers what `next` gives at that moment
// (a photo, a cancelled capture or no camera), and counts the captures asked for.
class StandInCamera
{
public:
    explicit StandInCamera(ProviderScope& scope, std::function<CameraPhoto()> next);

    int captures() const { return m_record->captures; }
    // The shot the last capture asked for.
    std::optional<CameraShot> lastShot() const { return m_record->lastShot; }

private:
    struct Record
    {
        int captures = 0;
        std::optional<CameraShot> lastShot;
    };
    std::shared_ptr<Record> m_record = std::make_shared<Record>();
};

} // namespace oravela::tests
