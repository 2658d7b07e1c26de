/*
 * Tells an installer start from a normal one by comparing the program's arguments with a fixed
 * list of switches.
 */
#include "core/desktop/installer_hooks.h"

#include <algorithm>

namespace oravela {

const QStringList& installerHookSwitches()
{
    static const QStringList switches {
        QStringLiteral("--veloapp-install"),
        QStringLiteral("--veloapp-updated"),
        QStringLiteral("--veloapp-obsolete"),
        QStringLiteral("--veloapp-uninstall"),
        QStringLiteral("--squirrel-install"),
        QStringLiteral("--squirrel-updated"),
        QStringLiteral("--squirrel-obsolete"),
        QStringLiteral("--squirrel-uninstall"),
        QStringLiteral("--squirrel-firstrun"),
    };
    return switches;
}

bool hasInstallerHookSwitch(const QStringList& arguments)
{
    const QStringList& switches = installerHookSwitches();
    // The whole argument must match, so "--veloapp-install" counts but "--veloapp-install=1" and
    // "--VELOAPP-INSTALL" do not. An empty argument list answers false.
    return std::any_of(arguments.begin(), arguments.end(),
        [&switches](const QString& argument) { return switches.contains(argument, Qt::CaseSensitive); });
}

} // namespace oravela
