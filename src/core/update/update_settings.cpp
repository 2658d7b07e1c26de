/*
 * Works out the release address, the installed version, the update program and the download folder
 * from the build configuration, the preferences and the program's own location.
 * `updateSettingsProvider` hands the result to its readers, the update service among them.
 */
#include "core/update/update_settings.h"

#include "core/config/build_config.h"
#include "core/state/provider_scope.h"
#include "core/storage/preferences.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace oravela {

namespace {

QString defaultReleaseBase()
{
    const QString built = BuildConfig::releaseBase();
    return built.isEmpty() ? BuildConfig::webOrigin() + QStringLiteral("/releases/win") : built;
}

// The installer keeps the program one folder below its root.
QString installRootFolder()
{
    return QFileInfo(QCoreApplication::applicationDirPath() + QStringLiteral("/..")).absoluteFilePath();
}

QString defaultDownloadFolder(const QString& program)
{
    // With "D:/App/Update.exe" present the packages go to "D:/App/packages"; when no such program
    // exists the temporary folder is used instead.
    if (QFileInfo::exists(program))
        return QFileInfo(program).dir().filePath(QStringLiteral("packages"));
    return QStandardPaths::writableLocation(QStandardPaths::TempLocation);
}

} // namespace

UpdateSettings updateSettingsFrom(const Preferences& preferences)
{
    const QString program = preferences.text(QStringLiteral("update_program_v1"))
                                .value_or(QDir(installRootFolder()).filePath(QStringLiteral("Update.exe")));
    // The default download folder follows the program chosen above, so changing
    // "update_program_v1" alone can also move the packages; a folder set in the preferences wins
    // over that default.
    return UpdateSettings { .releaseBase = defaultReleaseBase(),
        .installedVersion = QCoreApplication::applicationVersion(),
        .updateProgram = program,
        .downloadFolder
        = preferences.text(QStringLiteral("update_download_folder_v1")).value_or(defaultDownloadFolder(program)) };
}

const Provider<UpdateSettings> updateSettingsProvider { "updateSettingsProvider", [](ProviderScope& scope) {
                                                           return std::make_unique<UpdateSettings>(
                                                               updateSettingsFrom(scope.read(preferencesProvider)));
                                                       } };

} // namespace oravela
