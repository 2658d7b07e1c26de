// The UI engine's library, loaded from the host's folder, with every operation the host calls.
#pragma once

#include "engine_interface.h"
#include "library_handle.h"

#include <optional>

namespace oravela::winhost {

struct EngineLibrary
{
    LibraryHandle module;
    OravelaEngineCreateView createView = nullptr;
    OravelaEngineViewWindow viewWindow = nullptr;
    OravelaEngineMonitorDpi monitorDpi = nullptr;
    OravelaEngineHandleMessage handleMessage = nullptr;
    OravelaEngineSetNextFrameCallback setNextFrameCallback = nullptr;
    OravelaEngineNotify forceRedraw = nullptr;
    OravelaEngineNotify reloadSystemFonts = nullptr;
    OravelaEngineRegistrarFor registrarFor = nullptr;
    OravelaEnginePluginUnavailable pluginUnavailable = nullptr;
    OravelaEngineNotify destroy = nullptr;
    OravelaEngineResyncOutput resyncOutput = nullptr;
};

inline constexpr wchar_t engineLibraryName[] = L"oravela_engine.dll";

// No value when the library is missing or lacks one of the operations.
std::optional<EngineLibrary> loadEngineLibrary(const std::wstring& absolutePath);

} // namespace oravela::winhost
