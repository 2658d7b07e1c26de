// Drives Oravela.exe under wine: starts it from prepared folders (next to this program) with the stand-in
// engine and plug-ins, watches its windows and the stand-ins' log, and prints one line per check.
//   app\         a complete installation
//   no-engine\   without oravela_engine.dll
//   no-plugin\   without tray_plugin.dll
//   no-data\     without data\app.so
// Exit code 0 when every check passed.
#include "stand_in_log.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <vector>

namespace {

// Upper limit for one wait. It has to stay longer than the host's own time-out for a missing first
// frame and than the 6000 ms frame delay used below.
constexpr DWORD waitLimitMs = 15000;
// Has to equal the class name the host registers, or mainWindow finds nothing and the window
// checks fail.
constexpr wchar_t hostClass[] = L"OravelaHostWindow";
constexpr wchar_t themeKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";

int failures = 0;

// A failed check is counted and the case goes on, so one run shows all the failures it meets. The
// flush keeps the lines printed so far if the program is ended from outside.
void check(bool passed, const std::string& what)
{
    std::printf("%s - %s\n", passed ? "ok" : "FAIL", what.c_str());
    std::fflush(stdout);
    failures += passed ? 0 : 1;
}

// Keeps the trailing backslash, so callers append names directly: C:\t\test.exe gives C:\t\. With
// no backslash in the path, npos + 1 wraps to 0 and the result is empty.
std::wstring testFolder()
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path);
    return folder.substr(0, folder.find_last_of(L'\\') + 1);
}

// Gives the full path of app.so in the complete installation, not just a folder, as the engine is
// expected to log it.
std::string utf8TestFolder()
{
    const std::wstring folder = testFolder() + L"app\\data\\app.so";
    // A length of -1 makes the size include the closing zero, which the resize below takes off
    // again.
    const int size = WideCharToMultiByte(CP_UTF8, 0, folder.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string out(size, '\0');
    WideCharToMultiByte(CP_UTF8, 0, folder.c_str(), -1, out.data(), size, nullptr, nullptr);
    out.resize(size - 1);
    return out;
}

// Polls every 50 ms; the time the condition itself takes is not counted. With the default limit
// that is 300 sleeps and up to 301 tries, the last one after the final sleep.
bool waitFor(const std::function<bool()>& condition, DWORD limitMs = waitLimitMs)
{
    for (DWORD waited = 0; waited < limitMs; waited += 50) {
        if (condition()) {
            return true;
        }
        Sleep(50);
    }
    return condition();
}

// Carries the question into the EnumWindows callback and the answer back out; found stays null
// when nothing matches.
struct WindowSearch
{
    DWORD process;
    const wchar_t* className;
    HWND found;
};

BOOL CALLBACK matchWindow(HWND window, LPARAM context)
{
    auto* search = reinterpret_cast<WindowSearch*>(context);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    // The class alone is not enough: with two copies of the host running, the process tells their
    // windows apart.
    if (process == search->process && wcscmp(name, search->className) == 0) {
        search->found = window;
        // FALSE ends the enumeration at the first match. EnumWindows then returns FALSE as well,
        // which is why windowOf looks at found and not at that result.
        return FALSE;
    }
    return TRUE;
}

HWND windowOf(DWORD process, const wchar_t* className)
{
    WindowSearch search { process, className, nullptr };
    EnumWindows(matchWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Appends the texts of the child windows without a separator, so the caller must start from an
// empty string.
BOOL CALLBACK collectText(HWND window, LPARAM context)
{
    wchar_t text[512] = {};
    GetWindowTextW(window, text, 512);
    *reinterpret_cast<std::wstring*>(context) += text;
    return TRUE;
}

// One start of Oravela.exe from a prepared folder, with a log file of its own. A case creates it,
// watches the windows and the log, and normally ends it with closeAndWait or waitExit; the
// destructor ends a host that is still running.
class HostRun
{
public:
    // The run counter keeps two logs apart when both runs start within the same tick. A showState
    // of -1 means no wish, because 0 is itself a valid state, SW_HIDE.
    HostRun(const std::wstring& folder, const std::wstring& arguments,
        const std::map<std::wstring, std::wstring>& settings = {}, int showState = -1)
        : log_(testFolder() + L"run-" + std::to_wstring(GetTickCount()) + L"-" + std::to_wstring(++runs_) + L".log")
    {
        std::wstring commandLine = L"\"" + testFolder() + folder + L"\\Oravela.exe\"";
        if (!arguments.empty()) {
            commandLine += L" " + arguments;
        }
        // The child gets its settings by inheriting this process's environment, so they must be
        // set before CreateProcessW.
        SetEnvironmentVariableW(L"ORAVELA_STAND_IN_LOG", log_.c_str());
        for (const auto& [name, value] : settings) {
            SetEnvironmentVariableW(name.c_str(), value.c_str());
        }
        STARTUPINFOW startup { sizeof(STARTUPINFOW) };
        if (showState >= 0) {
            startup.dwFlags = STARTF_USESHOWWINDOW;
            startup.wShowWindow = static_cast<WORD>(showState);
        }
        // CreateProcessW may write into the command line, so it gets the string's own writable
        // buffer.
        started_ = CreateProcessW(
                       nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process_)
            != FALSE;
        // Removed again right after the start, so the next run does not inherit this case's
        // settings. The log variable stays, as the next run overwrites it.
        for (const auto& [name, value] : settings) {
            SetEnvironmentVariableW(name.c_str(), nullptr);
        }
    }
    ~HostRun()
    {
        if (started_) {
            // A wait of 0 only asks whether the process has ended. A host left running would keep
            // the single-instance mutex, and the next case's start would hand over to it instead
            // of opening a window.
            if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
                TerminateProcess(process_.hProcess, 99);
            }
            CloseHandle(process_.hThread);
            CloseHandle(process_.hProcess);
        }
    }
    HostRun(const HostRun&) = delete;
    HostRun& operator=(const HostRun&) = delete;

    bool started() const { return started_; }
    // Searched anew on every call, so the answer turns null once the window is gone.
    HWND mainWindow() const { return windowOf(process_.dwProcessId, hostClass); }
    bool waitVisible() const
    {
        return waitFor([this] { return mainWindow() && IsWindowVisible(mainWindow()); });
    }
    std::string log() const
    {
        // Sharing for writing lets the log be read while the host still has it open. A log that
        // was not created reads as empty, which the cases for starts without an engine rely on.
        const HANDLE file = CreateFileW(
            log_.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            return {};
        }
        // Reads at most the first 65536 bytes; a longer log would hide its later lines from the
        // checks.
        std::string text(1 << 16, '\0');
        DWORD read = 0;
        ReadFile(file, text.data(), static_cast<DWORD>(text.size()), &read, nullptr);
        CloseHandle(file);
        text.resize(read);
        return text;
    }
    std::vector<std::string> logLines() const
    {
        std::vector<std::string> lines;
        const std::string text = log();
        // Takes only lines closed by a newline, so a line still being written is left for the next
        // poll: "a\nb\nc" gives a and b.
        for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
            lines.push_back(text.substr(start, end - start));
        }
        return lines;
    }
    // Compares whole lines: "dwm 20 1" does not match "dwm 20 1x". Checks for part of a line
    // search log() instead.
    bool logHas(const std::string& line) const
    {
        const auto lines = logLines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    bool waitLog(const std::string& line) const
    {
        return waitFor([&] { return logHas(line); });
    }
    // Exit code, or -1 when the process did not end in time.
    long waitExit() const
    {
        if (WaitForSingleObject(process_.hProcess, waitLimitMs) != WAIT_OBJECT_0) {
            return -1;
        }
        DWORD code = 0;
        GetExitCodeProcess(process_.hProcess, &code);
        return static_cast<long>(code);
    }
    // Posts the close request and does not wait for its handling; the wait is for the process to
    // end by way of its message loop.
    long closeAndWait() const
    {
        PostMessageW(mainWindow(), WM_CLOSE, 0, 0);
        return waitExit();
    }
    // The text of the error box the host shows, dismissed; empty when none appeared.
    std::wstring dismissMessageBox() const
    {
        HWND box = nullptr;
        std::wstring text;
        // The box exists a moment before its text does.
        waitFor([&] {
            // Each poll reads the box afresh; without the clearing, the appended texts of earlier
            // polls would pile up.
            text.clear();
            // The window class the system gives its dialog boxes, message boxes included.
            box = windowOf(process_.dwProcessId, L"#32770");
            if (box) {
                EnumChildWindows(box, collectText, reinterpret_cast<LPARAM>(&text));
            }
            // cannotStart ends its message with this sentence, so finding it means that the text
            // is complete.
            return text.find(L"Reinstale o programa.") != std::wstring::npos;
        });
        // Also done when the expected text did not come, because an open box would keep the host
        // from ending. The message has the effect of pressing OK.
        if (box) {
            PostMessageW(box, WM_COMMAND, IDOK, 0);
        }
        return text;
    }

private:
    static inline int runs_ = 0;
    std::wstring log_;
    PROCESS_INFORMATION process_ {};
    bool started_ = false;
};

RECT windowRect(HWND window)
{
    RECT rect {};
    GetWindowRect(window, &rect);
    return rect;
}

bool rectIs(const RECT& rect, int left, int top, int width, int height)
{
    return rect.left == left && rect.top == top && rect.right - rect.left == width && rect.bottom - rect.top == height;
}

// Written as position and size, for example (10,10 1280x720), so that a failed check shows the
// real values.
std::string describe(const RECT& rect)
{
    return "(" + std::to_string(rect.left) + "," + std::to_string(rect.top) + " "
        + std::to_string(rect.right - rect.left) + "x" + std::to_string(rect.bottom - rect.top) + ")";
}

// Type and size are left to the caller so that a value of the wrong kind can be written too.
void setLightTheme(DWORD type, const void* data, DWORD size)
{
    RegSetKeyValueW(HKEY_CURRENT_USER, themeKey, L"AppsUseLightTheme", type, data, size);
}

void setLightThemeDword(DWORD value) { setLightTheme(REG_DWORD, &value, sizeof(value)); }

void removeLightTheme() { RegDeleteKeyValueW(HKEY_CURRENT_USER, themeKey, L"AppsUseLightTheme"); }

// A missing line gets lines.size(), an index after every real one, so callers must compare with
// that in mind.
std::size_t lineIndex(const std::vector<std::string>& lines, const std::string& line)
{
    return static_cast<std::size_t>(std::find(lines.begin(), lines.end(), line) - lines.begin());
}

// The lone \xD800 is half of a surrogate pair and has no UTF-8 form. It must arrive as an empty
// argument 3, so that "last" keeps position 4 and the count stays 5.
void argumentsReachTheEngineAndCloseEndsWithZero()
{
    // Started minimised by its starter: still shown normal-sized.
    const HostRun run(L"app", L"first \"second with space\" a\u00e7\u00e3o \xD800 last", {}, SW_SHOWMINIMIZED);
    check(run.waitVisible(), "the main window of class OravelaHostWindow is shown");
    const HWND window = run.mainWindow();
    wchar_t title[64] = {};
    GetWindowTextW(window, title, 64);
    check(wcscmp(title, L"Oravela") == 0, "the window is titled Oravela");
    check(!IsIconic(window), "a minimised start still shows the window normal-sized");
    check(rectIs(windowRect(window), 10, 10, 1280, 720), "at 96 DPI the window is " + describe(windowRect(window)));
    const std::vector<std::string> expected { "args 5", "arg 0=first", "arg 1=second with space",
        "arg 2=a\xc3\xa7\xc3\xa3o", "arg 3=", "arg 4=last" };
    for (const std::string& line : expected) {
        check(run.logHas(line), "the engine received: " + line);
    }
    check(run.log().find("paths absolute=1 app=" + utf8TestFolder()) != std::string::npos,
        "the engine's paths are absolute from the program's folder");
    check(run.closeAndWait() == 0, "closing the window ends the program with 0");
    // Looked up after the process has ended, so the log is final and needs no polling.
    check(run.logHas("destroyed"), "the engine is released at close");
}

void pluginsRegisterInOrderBeforeTheReveal()
{
    // The value lives in the user's registry and outlasts a run. It has to be absent here for the
    // check that no title bar attribute is set.
    removeLightTheme();
    const HostRun run(L"app", L"");
    check(run.waitVisible(), "started without arguments, the window is shown");
    check(run.logHas("args 0"), "without arguments the engine receives none");
    const auto lines = run.logLines();
    // The log line tells whether the window was visible when the frame was drawn; 0 shows that the
    // frame came before the reveal.
    const std::size_t frame = lineIndex(lines, "frame visible=0");
    check(frame < lines.size(), "the window stays hidden until the first frame");
    const std::vector<std::string> names { "audio_playback", "file_selector", "secure_storage", "geolocation",
        "desktop_notifications", "audio_recorder", "screen_geometry", "tray", "url_launcher", "window_manager" };
    std::size_t previous = 0;
    bool ordered = true;
    for (const std::string& name : names) {
        // Each registrar request must come after the previous plug-in's registration. A missing
        // "registered" line gets the index lines.size(), which is not below frame, so it fails the
        // check as well.
        const std::size_t asked = lineIndex(lines, "registrar " + name + " attached=0");
        const std::size_t registered = lineIndex(lines, "plugin " + name + " registered");
        ordered = ordered && asked >= previous && asked < registered && registered < frame;
        previous = registered;
    }
    check(ordered, "every plug-in registers in table order before the view is attached and the first frame");
    check(run.log().find("dwm ") == std::string::npos, "without the theme value the title bar is left alone");
    check(run.closeAndWait() == 0, "close ends with 0");
}

void windowSizeFollowsTheMonitorDpi()
{
    struct DpiCase
    {
        const wchar_t* dpi;
        int left, top, width, height;
    };
    // The logical 10, 10, 1280, 720 are scaled by dpi / 96 and cut. At 120 the factor is 1.25:
    // 12.5 becomes 12, 1280 becomes 1600 and 720 becomes 900. At 144 the factor is 1.5, giving 15,
    // 1920 and 1080.
    for (const DpiCase& dpiCase : { DpiCase { L"120", 12, 12, 1600, 900 }, DpiCase { L"144", 15, 15, 1920, 1080 } }) {
        // The installer's first-run switch is a normal start.
        const HostRun run(L"app", L"--squirrel-firstrun", { { L"ORAVELA_STAND_IN_DPI", dpiCase.dpi } });
        check(run.waitVisible(), "the window is shown at DPI " + std::to_string(_wtoi(dpiCase.dpi)));
        const RECT rect = windowRect(run.mainWindow());
        check(rectIs(rect, dpiCase.left, dpiCase.top, dpiCase.width, dpiCase.height),
            "at DPI " + std::to_string(_wtoi(dpiCase.dpi)) + " the window is " + describe(rect));
        check(run.closeAndWait() == 0, "close ends with 0");
    }
}

void dpiChangeResizeAndFontsReachTheWindow()
{
    // The setting holds the DPI and then left, top, right and bottom. 1100 - 100 and 850 - 50 give
    // the expected size of 1000 x 800.
    const HostRun run(L"app", L"", { { L"ORAVELA_STAND_IN_DPI_CHANGE", L"144,100,50,1100,850" } });
    check(run.waitVisible() && run.waitLog("dpi change sent"), "a DPI change arrives after the first frame");
    const HWND window = run.mainWindow();
    check(rectIs(windowRect(window), 100, 50, 1000, 800),
        "the window takes the suggested rectangle, " + describe(windowRect(window)));
    SetWindowPos(window, nullptr, 0, 0, 800, 600, SWP_NOMOVE | SWP_NOZORDER);
    // Takes the first child as the engine's view. Both client rectangles start at 0,0, so equal
    // right and bottom edges mean equal sizes.
    const HWND view = GetWindow(window, GW_CHILD);
    RECT client {};
    RECT viewRect {};
    GetClientRect(window, &client);
    GetClientRect(view, &viewRect);
    check(view && client.right == viewRect.right && client.bottom == viewRect.bottom,
        "after a resize the view covers the client area " + describe(viewRect));
    SendMessageW(window, WM_FONTCHANGE, 0, 0);
    check(run.waitLog("fonts reloaded"), "a font change reloads the engine's fonts");
    check(run.closeAndWait() == 0, "close ends with 0");
}

void titleBarFollowsTheThemeValue()
{
    // Written before the start, so that the host finds it when it first sets up the title bar.
    setLightThemeDword(0);
    const HostRun run(L"app", L"");
    check(run.waitVisible(), "the window is shown");
    check(run.logHas("dwm 20 1"), "value 0 gives a dark title bar");
    const HWND window = run.mainWindow();
    setLightThemeDword(1);
    SendMessageW(window, WM_DWMCOLORIZATIONCOLORCHANGED, 0, 0);
    check(run.waitLog("dwm 20 0"), "value 1, told by the colourisation message, gives a light one");
    const wchar_t text[] = L"0";
    // With its closing zero this text takes 4 bytes, the same as a DWORD, so only the type can
    // make the host reject it.
    setLightTheme(REG_SZ, text, sizeof(text));
    DWORD_PTR ignored = 0;
    // Counted before the message is sent. The sending call waits for the window to handle it, so
    // the log can be compared straight afterwards, and the 5000 ms limit keeps a stuck host from
    // blocking the test.
    const auto lineCount = run.logLines().size();
    SendMessageTimeoutW(
        window, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"ImmersiveColorSet"), SMTO_BLOCK, 5000, &ignored);
    check(run.logLines().size() == lineCount, "a value of another type changes nothing");
    setLightThemeDword(0);
    SendMessageTimeoutW(
        window, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"ImmersiveColorSet"), SMTO_BLOCK, 5000, &ignored);
    // Exactly one new line is expected: it proves that the message led to a fresh read and that
    // the rejected text value added nothing before it.
    check(run.logLines().size() == lineCount + 1 && run.logLines().back() == "dwm 20 1",
        "the settings message re-reads the value too");
    check(run.closeAndWait() == 0, "close ends with 0");
    // Leaves no theme value behind for the cases that follow.
    removeLightTheme();
}

void olderWindowsGetsTheOldAttributeAndFailingPluginIsReported()
{
    setLightThemeDword(0);
    const HostRun run(L"app", L"",
        { { L"ORAVELA_STAND_IN_DWM_OLD", L"1" }, { L"ORAVELA_STAND_IN_FAILING_PLUGIN", L"secure_storage" } });
    check(run.waitVisible(), "a failing plug-in does not stop the start");
    // Follows the order of darkTitleBarAttributes: 20 is tried first, and 19 only comes into play
    // once 20 is refused.
    check(run.logHas("dwm 20 refused") && run.logHas("dwm 19 1"), "refused attribute 20, the host uses 19");
    const auto lines = run.logLines();
    // If the report were missing, its index would be lines.size() and could not be smaller, so
    // this one comparison covers both presence and order.
    check(lineIndex(lines, "unavailable secure_storage") < lineIndex(lines, "plugin geolocation registered"),
        "the failed plug-in is reported to the engine and the next ones still register");
    check(run.closeAndWait() == 0, "close ends with 0");
    removeLightTheme();
}

void startFailuresEndWithOneAndNoWindow()
{
    struct FailureCase
    {
        const wchar_t* folder;
        const wchar_t* shownFile;
    };
    // The three folders stop runHost at its three stages: loading the engine, loading the plug-ins
    // and opening the window. The last message names the data folder and no single file, hence
    // "pasta data".
    for (const FailureCase& failure : { FailureCase { L"no-engine", L"oravela_engine.dll" },
             FailureCase { L"no-plugin", L"tray_plugin.dll" }, FailureCase { L"no-data", L"pasta data" } }) {
        const HostRun run(failure.folder, L"");
        // Must come before waitExit: the host stands still in MessageBoxW until the box is closed.
        const std::wstring text = run.dismissMessageBox();
        const std::string name(failure.folder, failure.folder + wcslen(failure.folder));
        check(text.find(failure.shownFile) != std::wstring::npos
                && text.find(L"Não foi possível iniciar o Oravela") != std::wstring::npos,
            name + ": a short message names what is missing");
        check(run.waitExit() == 1, name + ": the program ends with 1");
        check(!run.mainWindow() || !IsWindowVisible(run.mainWindow()), name + ": no main window was shown");
    }
}

void installerHookEndsAtOnce()
{
    const HostRun run(L"app", L"--veloapp-install");
    check(run.waitExit() == 0, "an installer hook start ends with 0");
    // Checked after the exit, so an empty log cannot just mean that the engine has not been
    // reached yet.
    check(run.log().empty(), "an installer hook start loads no engine");
}

void secondStartFocusesTheFirst()
{
    const HostRun first(L"app", L"");
    check(first.waitVisible(), "the first start shows its window");
    // Minimised first, so that the hand-over has a visible effect to check.
    ShowWindow(first.mainWindow(), SW_MINIMIZE);
    check(waitFor([&] { return IsIconic(first.mainWindow()) != FALSE; }), "the first window is minimised");
    {
        const HostRun hook(L"app", L"--squirrel-updated");
        check(hook.waitExit() == 0, "an installer hook start while the first runs ends with 0");
        // That nothing happens cannot be waited for; the pause gives a wrongly sent message time
        // to restore the window before the check.
        Sleep(300);
        check(IsIconic(first.mainWindow()) != FALSE, "and leaves the first window alone");
    }
    const HostRun second(L"app", L"");
    check(second.waitExit() == 0, "a second start ends with 0");
    check(second.log().empty(), "the second start loads no engine");
    // Polled, because the second start only posts its message and may end before the first copy
    // has handled it.
    check(waitFor([&] { return !IsIconic(first.mainWindow()); }), "the first window is brought back");
    check(first.closeAndWait() == 0, "the first ends with 0 at close");
}

// Copies the bytes, so the text stays usable after the module is freed. A resource that is not
// found gives an empty text, which the checks treat as a failure.
std::string resourceText(HMODULE module, LPCWSTR type, LPCWSTR name)
{
    const HRSRC found = FindResourceW(module, name, type);
    const HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    if (!loaded) {
        return {};
    }
    return std::string(static_cast<const char*>(LockResource(loaded)), SizeofResource(module, found));
}

void executableCarriesItsResources()
{
    const std::wstring path = testFolder() + L"app\\Oravela.exe";
    // Mapped as data, so no code of the program runs and its own imports are not loaded.
    const HMODULE module
        = LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    check(module != nullptr, "the executable's resources can be read");
    if (!module) {
        return;
    }
    const std::string manifest = resourceText(module, RT_MANIFEST, MAKEINTRESOURCEW(1));
    check(manifest.find("level=\"asInvoker\" uiAccess=\"false\"") != std::string::npos,
        "the manifest runs it with the starter's rights");
    check(manifest.find(">PerMonitorV2<") != std::string::npos, "the manifest asks for per-monitor DPI awareness");
    const auto icon = static_cast<HICON>(LoadImageW(module, MAKEINTRESOURCEW(101), IMAGE_ICON, 256, 256, 0));
    ICONINFO info {};
    BITMAP bitmap {};
    // An icon without colour has no hbmColor; GetObjectW then fails and the check with it.
    const bool iconRead = icon && GetIconInfo(icon, &info) && GetObjectW(info.hbmColor, sizeof(bitmap), &bitmap);
    check(iconRead && bitmap.bmWidth == 256 && bitmap.bmBitsPixel == 32, "icon 101 has a 256 x 256, 32-bit image");
    check(!resourceText(module, RT_VERSION, MAKEINTRESOURCEW(1)).empty(), "the executable has a version block");
    FreeLibrary(module);
    DWORD ignored = 0;
    // A file without version data gives size 0 and an empty buffer, and the tests below stop
    // there.
    std::string version(GetFileVersionInfoSizeW(path.c_str(), &ignored), '\0');
    wchar_t* original = nullptr;
    UINT length = 0;
    // VerQueryValueW sets original to a place inside the version buffer, so it must not be used
    // after that buffer is gone.
    const bool versionRead = !version.empty()
        && GetFileVersionInfoW(path.c_str(), 0, static_cast<DWORD>(version.size()), version.data())
        && VerQueryValueW(version.data(), L"\\StringFileInfo\\040904E4\\OriginalFilename",
            reinterpret_cast<void**>(&original), &length);
    check(versionRead && std::wstring(original) == L"Oravela.exe", "its version block names Oravela.exe");
}

void stuckEngineStillShowsTheWindow()
{
    const HostRun run(L"app", L"", { { L"ORAVELA_STAND_IN_NO_FRAME", L"1" } });
    // The wait succeeds only if the host shows the window by itself, since the engine draws no
    // frame in this run.
    check(run.waitVisible(), "without a first frame the window is shown after the time-out");
    check(run.log().find("frame") == std::string::npos, "no frame was drawn");
    check(run.closeAndWait() == 0, "close ends with 0");
}

void lateFrameLeavesAHiddenWindowHidden()
{
    // The delay has to be longer than the host's time-out, so that the window is shown and hidden
    // again before the frame, yet short enough for waitLog.
    const HostRun run(L"app", L"", { { L"ORAVELA_STAND_IN_FRAME_DELAY", L"6000" } });
    check(run.waitVisible(), "a slow engine's window is shown after the time-out");
    // As the application does when it keeps to the tray.
    ShowWindow(run.mainWindow(), SW_HIDE);
    check(run.waitLog("frame visible=0"), "the late first frame is drawn");
    // Passes when the wait fails: the window has to stay hidden for the full 1500 ms after the
    // frame.
    check(!waitFor([&] { return IsWindowVisible(run.mainWindow()) != FALSE; }, 1500),
        "the late first frame does not show the window a second time");
    check(run.closeAndWait() == 0, "close ends with 0");
}

} // namespace

int wmain()
{
    // There is no window manager on the test display: wine's X11 driver then waits two seconds for one at
    // every window it hides, unless it manages the windows itself.
    const wchar_t unmanaged[] = L"N";
    RegSetKeyValueW(HKEY_CURRENT_USER, L"Software\\Wine\\X11 Driver", L"Managed", REG_SZ, unmanaged, sizeof(unmanaged));
    // The cases run one after another and share the registry and the single-instance mutex, so
    // each has to end its hosts and remove the theme value it set.
    const std::vector<std::pair<const char*, void (*)()>> cases {
        { "resources", executableCarriesItsResources },
        { "arguments and close", argumentsReachTheEngineAndCloseEndsWithZero },
        { "plug-in order", pluginsRegisterInOrderBeforeTheReveal },
        { "DPI", windowSizeFollowsTheMonitorDpi },
        { "DPI change, resize, fonts", dpiChangeResizeAndFontsReachTheWindow },
        { "title bar theme", titleBarFollowsTheThemeValue },
        { "older Windows, failing plug-in", olderWindowsGetsTheOldAttributeAndFailingPluginIsReported },
        { "start failures", startFailuresEndWithOneAndNoWindow },
        { "installer hook", installerHookEndsAtOnce },
        { "second instance", secondStartFocusesTheFirst },
        { "no first frame", stuckEngineStillShowsTheWindow },
        { "late first frame", lateFrameLeavesAHiddenWindowHidden },
    };
    for (const auto& [name, run] : cases) {
        const ULONGLONG start = GetTickCount64();
        run();
        std::printf("# %s: %llu ms\n", name, GetTickCount64() - start);
    }
    std::printf("%s\n", failures == 0 ? "all passed" : "some failed");
    return failures == 0 ? 0 : 1;
}
