#pragma once

#include "core/update/release_feed.h"

#include <QString>

#include <optional>

namespace oravela {

enum class UpdateStage { idle, checking, upToDate, available, downloading, readyToApply, applying, error };

// Why a downloaded update has not restarted the program yet.
enum class RestartHold {
    none,
    // A consultation recording is open: the restart follows once it ends.
    recording,
    // The user kept unsaved work open: the restart waits for the user to ask again.
    declined,
};

struct UpdateState
{
    UpdateStage stage = UpdateStage::idle;
    std::optional<QString> currentVersion;
    std::optional<UpdateInfo> available;
    double downloadProgress = 0.0;
    std::optional<QString> errorMessage;
    RestartHold hold = RestartHold::none;

    bool hasUpdate() const
    {
        return available
            && (stage == UpdateStage::available || stage == UpdateStage::downloading
                || stage == UpdateStage::readyToApply || stage == UpdateStage::applying);
    }
    bool isBusy() const
    {
        return stage == UpdateStage::downloading || stage == UpdateStage::readyToApply
            || stage == UpdateStage::applying;
    }
};

} // namespace oravela
