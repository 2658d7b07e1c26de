// A plug-in library that only records its registration. One build serves every name of the host's table:
// each copy is named <plug-in>_plugin.dll and takes its name from its own file name.
#include "engine_interface.h"
#include "stand_in_log.h"

using namespace oravela::standin;

namespace {

std::string standInPluginName()
{
    HMODULE self = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
        reinterpret_cast<LPCWSTR>(&standInPluginName), &self);
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(self, path, MAX_PATH);
    std::wstring name(path);
    name = name.substr(name.find_last_of(L'\\') + 1);
    name = name.substr(0, name.rfind(L"_plugin.dll"));
    return std::string(name.begin(), name.end());
}

} // namespace

extern "C" __declspec(dllexport) int oravelaPluginRegister(OravelaRegistrar* registrar)
{
    const std::string name = standInPluginName();
    const std::wstring failing = standInSetting(L"ORAVELA_STAND_IN_FAILING_PLUGIN");
    if (!registrar || std::wstring(name.begin(), name.end()) == failing) {
        standInLog("plugin " + name + " failed");
        return 1;
    }
    standInLog("plugin " + name + " registered");
    return 0;
}
