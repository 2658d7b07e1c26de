#pragma once

#include "core/state/provider.h"

#include <QString>

namespace oravela {

class Preferences;

// Where updates come from and where they go. The update program and the download folder may be changed in
// the preferences file ("update_program_v1", "update_download_folder_v1"); without them the installer's
// layout is used: "Update.exe" in the folder above the program's, packages in its "packages" folder.
struct UpdateSettings
{
    QString releaseBase;
    QString installedVersion;
    QString updateProgram;
    QString downloadFolder;
};

UpdateSettings updateSettingsFrom(const Preferences& preferences);

extern const Provider<UpdateSettings> updateSettingsProvider;

} // namespace oravela
