// A stand-in for the UI engine's library: makes a plain child window as its view, "draws" its first frame a
// moment after a redraw is asked for, and records every call of the host. Settings for the wine test:
//   ORAVELA_STAND_IN_DPI         the DPI it reports for every monitor (96 when unset)
//   ORAVELA_STAND_IN_NO_FRAME    never draws a frame
//   ORAVELA_STAND_IN_FRAME_DELAY milliseconds from a redraw to the first frame (100 when unset)
//   ORAVELA_STAND_IN_DPI_CHANGE  "dpi,left,top,right,bottom": after the first frame, sends the main window
//                                the DPI change the system would send when it moves to another monitor
#include "engine_interface.h"
#include "stand_in_log.h"

#include <cstdio>
#include <memory>
#include <vector>

using namespace oravela::standin;

// Carries just the plug-in's name. The host passes the pointer on to the plug-in, which checks it
// for null and reads nothing from it.
struct OravelaRegistrar
{
    std::string name;
};

// One engine as the host holds it: a raw pointer from oravelaEngineCreateView, valid until
// oravelaEngineDestroy deletes it along with its registrars.
struct OravelaEngine
{
    // First parent of the view. While the view still sits under it, the host has not attached the
    // view to a window of its own.
    HWND parking = nullptr;
    HWND view = nullptr;
    // Holds one pending callback at most. Drawing a frame empties it, so each frame to be reported
    // needs a new oravelaEngineSetNextFrameCallback.
    OravelaFrameCallback callback = nullptr;
    void* context = nullptr;
    // Held by pointer, so the addresses already given to plug-ins stay valid when the vector
    // grows.
    std::vector<std::unique_ptr<OravelaRegistrar>> registrars;
};

namespace {

constexpr wchar_t standInViewClass[] = L"OravelaStandInView";
constexpr UINT_PTR standInFrameTimer = 1;

// The first call measures, the second converts. The length is passed explicitly, so no terminator
// is counted: "é" is one wide character and gives size 2. For empty text both calls convert
// nothing and the result is empty.
std::string standInUtf8(const std::wstring& text)
{
    const int size
        = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(size, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), out.data(), size, nullptr, nullptr);
    return out;
}

bool standInFileExists(const wchar_t* path) { return path && GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES; }

// Accepts a drive with a backslash or a network path: C:\app and \\server\share pass, while C:app,
// C:/app and \app do not. Each test runs only if the one before it held, so a short string is not
// read past its end.
bool standInAbsolute(const wchar_t* path)
{
    return path && ((path[0] && path[1] == L':' && path[2] == L'\\') || (path[0] == L'\\' && path[1] == L'\\'));
}

void standInSendDpiChange(HWND view)
{
    const std::wstring setting = standInSetting(L"ORAVELA_STAND_IN_DPI_CHANGE");
    unsigned dpi = 0;
    RECT suggested {};
    // An unset or incomplete setting yields fewer than five numbers and sends nothing.
    // "144,0,0,1200,900" sends 144 in both halves of wparam and that rectangle in lparam.
    if (swscanf(setting.c_str(), L"%u,%ld,%ld,%ld,%ld", &dpi, &suggested.left, &suggested.top, &suggested.right,
            &suggested.bottom)
        != 5) {
        return;
    }
    // SendMessageW returns only after the window has handled the change, so the local rectangle
    // lives long enough and the log line below comes after the host's reaction.
    SendMessageW(GetAncestor(view, GA_ROOT), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
    standInLog("dpi change sent");
}

void standInDrawFrame(HWND view)
{
    // A window timer repeats until it is killed. Without this, one redraw would go on producing
    // frames.
    KillTimer(view, standInFrameTimer);
    auto* engine = reinterpret_cast<OravelaEngine*>(GetWindowLongPtrW(view, GWLP_USERDATA));
    if (!engine || !engine->callback || !standInSetting(L"ORAVELA_STAND_IN_NO_FRAME").empty()) {
        return;
    }
    const HWND root = GetAncestor(view, GA_ROOT);
    // Written before the callback runs, so the log shows whether the host's window was visible
    // ahead of its first frame.
    standInLog("frame visible=" + std::to_string(IsWindowVisible(root) ? 1 : 0));
    const OravelaFrameCallback callback = engine->callback;
    // Emptied before the call, so a callback that asks for another frame does not have its new
    // request wiped afterwards.
    engine->callback = nullptr;
    callback(engine->context);
    // Uses the view alone: from the callback on, the engine pointer is not read again.
    standInSendDpiChange(view);
}

// Serves both the parking window and the view. BeginPaint and EndPaint mark the area as drawn;
// without them the system would keep sending WM_PAINT.
LRESULT CALLBACK standInViewProcedure(HWND view, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_TIMER && wparam == standInFrameTimer) {
        standInDrawFrame(view);
        return 0;
    }
    if (message == WM_PAINT) {
        PAINTSTRUCT paint;
        BeginPaint(view, &paint);
        FillRect(paint.hdc, &paint.rcPaint, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        EndPaint(view, &paint);
        return 0;
    }
    return DefWindowProcW(view, message, wparam, lparam);
}

void standInLogProject(const OravelaEngineProject* project)
{
    standInLog("args " + std::to_string(project->argumentCount));
    for (int i = 0; i < project->argumentCount; ++i) {
        standInLog("arg " + std::to_string(i) + "=" + project->arguments[i]);
    }
    // One flag for all three paths: a single relative or null path makes it 0.
    const bool absolute = standInAbsolute(project->assetsPath) && standInAbsolute(project->icuDataPath)
        && standInAbsolute(project->applicationLibraryPath);
    standInLog("paths absolute=" + std::to_string(absolute ? 1 : 0)
        + " app=" + standInUtf8(project->applicationLibraryPath ? project->applicationLibraryPath : L""));
}

} // namespace

extern "C" {

// Logs the request before checking the files, so a failed creation still leaves its size,
// arguments and paths in the log. On success the caller owns the engine.
__declspec(dllexport) OravelaEngine* oravelaEngineCreateView(const OravelaEngineProject* project, int width, int height)
{
    standInLog("create " + std::to_string(width) + "x" + std::to_string(height));
    standInLogProject(project);
    if (!standInFileExists(project->applicationLibraryPath) || !standInFileExists(project->icuDataPath)) {
        standInLog("create failed");
        return nullptr;
    }
    WNDCLASSW viewClass {};
    viewClass.lpfnWndProc = standInViewProcedure;
    viewClass.hInstance = GetModuleHandleW(nullptr);
    viewClass.lpszClassName = standInViewClass;
    // For a second engine in the same process this fails and the class registered first is used,
    // so the result is not checked.
    RegisterClassW(&viewClass);
    auto engine = std::make_unique<OravelaEngine>();
    // Created without WS_VISIBLE, which keeps the view off the screen despite its own WS_VISIBLE
    // until the host gives it another parent.
    engine->parking = CreateWindowExW(
        0, standInViewClass, L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    engine->view = CreateWindowExW(0, standInViewClass, L"", WS_CHILD | WS_VISIBLE, 0, 0, width, height,
        engine->parking, nullptr, GetModuleHandleW(nullptr), nullptr);
    // Messages sent during creation arrive before this and find a null pointer, which
    // standInDrawFrame checks for.
    SetWindowLongPtrW(engine->view, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(engine.get()));
    return engine.release();
}

__declspec(dllexport) HWND oravelaEngineViewWindow(OravelaEngine* engine) { return engine->view; }

__declspec(dllexport) UINT oravelaEngineMonitorDpi(HMONITOR)
{
    const std::wstring dpi = standInSetting(L"ORAVELA_STAND_IN_DPI");
    return dpi.empty() ? 96 : static_cast<UINT>(_wtoi(dpi.c_str()));
}

__declspec(dllexport) int oravelaEngineHandleMessage(OravelaEngine*, HWND, UINT, WPARAM, LPARAM, LRESULT*) { return 0; }

__declspec(dllexport) void oravelaEngineSetNextFrameCallback(
    OravelaEngine* engine, OravelaFrameCallback callback, void* context)
{
    engine->callback = callback;
    engine->context = context;
}

// Asking again before the frame is drawn replaces the timer of the same id: the wait starts over
// and one frame comes of both requests. A setting of "250" waits about 250 milliseconds.
__declspec(dllexport) void oravelaEngineForceRedraw(OravelaEngine* engine)
{
    standInLog("redraw");
    const std::wstring delay = standInSetting(L"ORAVELA_STAND_IN_FRAME_DELAY");
    SetTimer(engine->view, standInFrameTimer, delay.empty() ? 100U : static_cast<UINT>(_wtoi(delay.c_str())), nullptr);
}

__declspec(dllexport) void oravelaEngineReloadSystemFonts(OravelaEngine*) { standInLog("fonts reloaded"); }

__declspec(dllexport) OravelaRegistrar* oravelaEngineRegistrarFor(OravelaEngine* engine, const char* name)
{
    // Tells whether the host registered the plug-in before or after moving the view into its own
    // window.
    const bool attached = GetParent(engine->view) != engine->parking;
    standInLog(std::string("registrar ") + name + " attached=" + (attached ? "1" : "0"));
    engine->registrars.push_back(std::make_unique<OravelaRegistrar>(OravelaRegistrar { name }));
    return engine->registrars.back().get();
}

__declspec(dllexport) void oravelaEnginePluginUnavailable(OravelaEngine*, const char* name)
{
    standInLog(std::string("unavailable ") + name);
}

__declspec(dllexport) void oravelaEngineDestroy(OravelaEngine* engine)
{
    standInLog("destroyed");
    // The view is a child of the host's window once attached and may have been destroyed with it.
    // The engine is deleted last, because the view's user data points at it while the windows go.
    if (IsWindow(engine->view)) {
        DestroyWindow(engine->view);
    }
    DestroyWindow(engine->parking);
    delete engine;
}

__declspec(dllexport) void oravelaEngineResyncOutput() { }
}
