// The plug-in libraries of the host's table, loaded before the window exists and registered with the engine.
#pragma once

#include "engine_library.h"

#include <string>
#include <vector>

namespace oravela::winhost {

struct LoadedPlugin
{
    std::string name;
    LibraryHandle module;
    OravelaPluginRegister registerFunction = nullptr;
};

struct PluginLoad
{
    std::vector<LoadedPlugin> plugins;
    std::wstring missingLibrary; // empty when every library of the table loaded
};

PluginLoad loadNativePlugins(const std::wstring& folder);

// Registers every plug-in in table order. One that fails is reported, and the engine answers its channels
// with an error instead of leaving the application's calls waiting.
void registerNativePlugins(
    const EngineLibrary& library, OravelaEngine* engine, const std::vector<LoadedPlugin>& plugins);

} // namespace oravela::winhost
