/*
 * Loads the engine's library and looks up by name each function the host will call, filling one
 * struct. The result is all or nothing: a caller that gets a value can use its pointers without
 * testing them.
 */
#include "engine_library.h"

namespace oravela::winhost {

namespace {

// The field's own type decides the cast, so nothing checks that the exported function really has
// that signature: name and field must be paired with care.
template <typename Function> bool resolveEngineFunction(HMODULE module, const char* name, Function& out)
{
    out = libraryFunction<Function>(module, name);
    return out != nullptr;
}

} // namespace

std::optional<EngineLibrary> loadEngineLibrary(const std::wstring& absolutePath)
{
    EngineLibrary engine;
    engine.module = loadLibraryAt(absolutePath);
    HMODULE module = engine.module.get();
    if (!module) {
        return std::nullopt;
    }
    // The chain stops at the first name not found. A function added to the struct needs its line
    // here too, or its pointer stays null in a result that counts as complete.
    const bool complete = resolveEngineFunction(module, "oravelaEngineCreateView", engine.createView)
        && resolveEngineFunction(module, "oravelaEngineViewWindow", engine.viewWindow)
        && resolveEngineFunction(module, "oravelaEngineMonitorDpi", engine.monitorDpi)
        && resolveEngineFunction(module, "oravelaEngineHandleMessage", engine.handleMessage)
        && resolveEngineFunction(module, "oravelaEngineSetNextFrameCallback", engine.setNextFrameCallback)
        && resolveEngineFunction(module, "oravelaEngineForceRedraw", engine.forceRedraw)
        && resolveEngineFunction(module, "oravelaEngineReloadSystemFonts", engine.reloadSystemFonts)
        && resolveEngineFunction(module, "oravelaEngineRegistrarFor", engine.registrarFor)
        && resolveEngineFunction(module, "oravelaEnginePluginUnavailable", engine.pluginUnavailable)
        && resolveEngineFunction(module, "oravelaEngineDestroy", engine.destroy)
        && resolveEngineFunction(module, "oravelaEngineResyncOutput", engine.resyncOutput);
    if (!complete) {
        return std::nullopt;
    }
    return engine;
}

} // namespace oravela::winhost
