/*
 * Loads the libraries of the plug-in table and later registers them with a running engine. Loading
 * stops at the first library that fails, while a failed registration is reported and the rest go
 * on.
 */
#include "native_plugins.h"

#include "host_rules.h"

#include <cstdio>

namespace oravela::winhost {

PluginLoad loadNativePlugins(const std::wstring& folder)
{
    PluginLoad load;
    const std::string exportName(pluginRegisterFunction);
    for (const NativePlugin& entry : nativePluginTable()) {
        // Widens byte by byte, which is right for ASCII names only.
        const std::wstring library(entry.library.begin(), entry.library.end());
        LoadedPlugin plugin { std::string(entry.name), loadLibraryAt(folder + library), nullptr };
        if (plugin.module) {
            plugin.registerFunction = libraryFunction<OravelaPluginRegister>(plugin.module.get(), exportName.c_str());
        }
        // A library that loads but lacks the export counts as missing too.
        if (!plugin.registerFunction) {
            load.missingLibrary = library;
            return load;
        }
        load.plugins.push_back(std::move(plugin));
    }
    return load;
}

void registerNativePlugins(
    const EngineLibrary& library, OravelaEngine* engine, const std::vector<LoadedPlugin>& plugins)
{
    for (const LoadedPlugin& plugin : plugins) {
        OravelaRegistrar* registrar = library.registrarFor(engine, plugin.name.c_str());
        // Without a registrar the plug-in is not called and goes straight to the failure report.
        if (registrar && plugin.registerFunction(registrar) == 0) {
            continue;
        }
        std::fprintf(stderr, "Oravela: plug-in %s did not register\n", plugin.name.c_str());
        library.pluginUnavailable(engine, plugin.name.c_str());
    }
}

} // namespace oravela::winhost
