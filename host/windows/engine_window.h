// The main window: the engine's view as its content, the plug-ins registered before the first frame, shown
// once that frame is drawn (or after a time-out, so a stuck engine never leaves an invisible process).
#pragma once

#include "engine_project.h"
#include "native_plugins.h"
#include "win32_window.h"

namespace oravela::winhost {

// Registered message another start of the program posts to ask this one to come to the front.
inline constexpr wchar_t bringToFrontMessageName[] = L"Oravela.BringToFront";

class EngineWindow final : public Win32Window
{
public:
    EngineWindow(EngineProject project, const EngineLibrary& library, const std::vector<LoadedPlugin>& plugins);
    ~EngineWindow() override;

protected:
    LRESULT handleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) override;
    bool afterCreate() override;
    void beforeDestroy() override;
    UINT monitorDpi(HMONITOR monitor) const override;

private:
    static void onNextFrame(void* context);
    void revealOnce();
    void bringToFront();

    EngineProject project_;
    const EngineLibrary& library_;
    const std::vector<LoadedPlugin>& plugins_;
    OravelaEngine* engine_ = nullptr;
    UINT bringToFrontMessage_ = 0;
    bool revealed_ = false;
};

} // namespace oravela::winhost
