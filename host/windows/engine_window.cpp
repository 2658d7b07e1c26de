/*
 * Runs the engine inside a native window, from creation to teardown. afterCreate() makes the
 * engine, registers the plug-ins and attaches the view, then waits for a first frame or a timer,
 * both of which reach revealOnce() through handleMessage(). Messages go to the engine first, and
 * what it leaves falls to this class and then to the base window.
 */
#include "engine_window.h"

namespace oravela::winhost {

namespace {

constexpr UINT engineWindowFirstFrame = WM_APP + 1;
constexpr UINT_PTR engineWindowRevealTimer = 1;
constexpr UINT engineWindowRevealTimeoutMs = 4000;

} // namespace

// The library and the plug-in list are kept by reference, so both must outlive the window.
EngineWindow::EngineWindow(
    EngineProject project, const EngineLibrary& library, const std::vector<LoadedPlugin>& plugins)
    : project_(std::move(project))
    , library_(library)
    , plugins_(plugins)
    , bringToFrontMessage_(RegisterWindowMessageW(bringToFrontMessageName))
{
}

EngineWindow::~EngineWindow() { beforeDestroy(); }

UINT EngineWindow::monitorDpi(HMONITOR monitor) const { return library_.monitorDpi(monitor); }

bool EngineWindow::afterCreate()
{
    if (!Win32Window::afterCreate()) {
        return false;
    }
    // Lets go of an engine left from an earlier creation before its pointer is overwritten.
    beforeDestroy();
    const RECT client = clientRect();
    const OravelaEngineProject project = project_.view();
    engine_ = library_.createView(&project, client.right - client.left, client.bottom - client.top);
    if (!engine_ || !library_.viewWindow(engine_)) {
        return false;
    }
    registerNativePlugins(library_, engine_, plugins_);
    attachContent(library_.viewWindow(engine_));
    // The callback is set before the redraw is forced, so the frame that redraw produces is the
    // one reported.
    library_.setNextFrameCallback(engine_, onNextFrame, this);
    SetTimer(handle(), engineWindowRevealTimer, engineWindowRevealTimeoutMs, nullptr);
    library_.forceRedraw(engine_);
    return true;
}

void EngineWindow::beforeDestroy()
{
    // The member is cleared first: a message arriving while the engine is torn down then bypasses
    // it, and a second call, as from the destructor, does nothing.
    if (OravelaEngine* engine = engine_) {
        engine_ = nullptr;
        library_.destroy(engine);
    }
}

void EngineWindow::onNextFrame(void* context)
{
    // The engine may draw on a thread of its own; the window is shown from its own thread.
    const auto* self = static_cast<EngineWindow*>(context);
    PostMessageW(self->handle(), engineWindowFirstFrame, 0, 0);
}

void EngineWindow::revealOnce()
{
    // A window timer repeats until killed, so it is stopped even when the window was already
    // revealed.
    KillTimer(handle(), engineWindowRevealTimer);
    // A frame after the time-out must not show again a window the application has hidden since.
    if (revealed_) {
        return;
    }
    revealed_ = true;
    reveal();
}

void EngineWindow::bringToFront()
{
    const HWND window = handle();
    // Before the first frame the window is about to be shown anyway, and not half-drawn.
    if (!revealed_) {
        return;
    }
    if (!IsWindowVisible(window)) {
        ShowWindow(window, SW_SHOW);
    }
    if (IsIconic(window)) {
        ShowWindow(window, SW_RESTORE);
    }
    SetForegroundWindow(window);
}

LRESULT EngineWindow::handleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    LRESULT result = 0;
    if (engine_ && library_.handleMessage(engine_, window, message, wparam, lparam, &result)) {
        return result;
    }
    if (message == engineWindowFirstFrame || (message == WM_TIMER && wparam == engineWindowRevealTimer)) {
        revealOnce();
        return 0;
    }
    // Registration gives 0 on failure, which is also the number of WM_NULL; without the second
    // test such a message would raise the window.
    if (message == bringToFrontMessage_ && bringToFrontMessage_ != 0) {
        bringToFront();
        return 0;
    }
    if (message == WM_FONTCHANGE && engine_) {
        library_.reloadSystemFonts(engine_);
    }
    return Win32Window::handleMessage(window, message, wparam, lparam);
}

} // namespace oravela::winhost
