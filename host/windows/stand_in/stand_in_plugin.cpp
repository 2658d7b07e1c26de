// A plug-in library that only records its registration; built once per name in the host's table.
#include "engine_interface.h"
#include "stand_in_log.h"

using namespace oravela::standin;

extern "C" __declspec(dllexport) int oravelaPluginRegister(OravelaRegistrar* registrar)
{
    const std::string name = STAND_IN_PLUGIN_NAME;
    const std::wstring failing = standInSetting(L"ORAVELA_STAND_IN_FAILING_PLUGIN");
    if (!registrar || std::wstring(name.begin(), name.end()) == failing) {
        standInLog("plugin " + name + " failed");
        return 1;
    }
    standInLog("plugin " + name + " registered");
    return 0;
}
