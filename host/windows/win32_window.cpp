/*
 * Ties one system window to one Win32Window object. open passes the object to CreateWindowExW,
 * windowProcedure stores it in the window's user data at WM_NCCREATE, and later messages reach the
 * virtual handleMessage through it. window_ is set while the window is usable and content_ names
 * the child that follows its size and focus. Destruction can start from tearDown or from the
 * system, and both ways pass through WM_DESTROY. Derived classes join in through afterCreate,
 * beforeDestroy and monitorDpi.
 */
#include "win32_window.h"

#include <dwmapi.h>

namespace oravela::winhost {

namespace {

constexpr int hostIconResource = 101;

bool isThemeChange(UINT message, LPARAM lparam)
{
    if (message == WM_DWMCOLORIZATIONCOLORCHANGED) {
        return true;
    }
    // Only WM_SETTINGCHANGE carries a string here. The message is compared first, so the lparam of
    // other messages is never read as text, and a null one is passed over.
    const auto* area = reinterpret_cast<const wchar_t*>(lparam);
    return message == WM_SETTINGCHANGE && area && wcscmp(area, L"ImmersiveColorSet") == 0;
}

// Looked up at run time, so the program also starts on a Windows whose User32 lacks the function;
// the title bar is then simply not scaled.
void enableNonClientDpiScaling(HWND window)
{
    using Function = BOOL(WINAPI*)(HWND);
    HMODULE user32 = LoadLibraryExW(L"User32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (!user32) {
        return;
    }
    if (auto enable
        = reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(user32, "EnableNonClientDpiScaling")))) {
        enable(window);
    }
    FreeLibrary(user32);
}

} // namespace

Win32Window::~Win32Window()
{
    // In a base destructor virtual calls stay in this class. A derived class that needs its own
    // beforeDestroy or handleMessage to run must call tearDown in its own destructor.
    tearDown();
    // Fails, harmlessly, while another window of the class still exists.
    UnregisterClassW(hostWindowClassName, GetModuleHandleW(nullptr));
}

bool Win32Window::registerWindowClass()
{
    WNDCLASSEXW existing { sizeof(WNDCLASSEXW) };
    // A second window of the process finds the class here; registering the same name again would
    // fail.
    if (GetClassInfoExW(GetModuleHandleW(nullptr), hostWindowClassName, &existing)) {
        return true;
    }
    WNDCLASSEXW windowClass { sizeof(WNDCLASSEXW) };
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = windowProcedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hIcon = LoadIconW(windowClass.hInstance, MAKEINTRESOURCEW(hostIconResource));
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = hostWindowClassName;
    return RegisterClassExW(&windowClass) != 0;
}

// Closes an earlier window first. If afterCreate answers false the new window still exists,
// hidden, until tearDown, another open or the destructor.
bool Win32Window::open(const std::wstring& title, const WindowRect& logical)
{
    tearDown();
    if (!registerWindowClass()) {
        return false;
    }
    const HMONITOR monitor = MonitorFromPoint(POINT { logical.left, logical.top }, MONITOR_DEFAULTTONEAREST);
    const WindowRect scaled = scaledWindowRect(logical, monitorDpi(monitor));
    // The last argument hands this object to WM_NCCREATE, so window_ is already set, and
    // handleMessage already called, before CreateWindowExW returns.
    const HWND window = CreateWindowExW(0, hostWindowClassName, title.c_str(), WS_OVERLAPPEDWINDOW, scaled.left,
        scaled.top, scaled.width, scaled.height, nullptr, nullptr, GetModuleHandleW(nullptr), this);
    if (!window) {
        return false;
    }
    // The first ShowWindow of a process may take the starter's show state; spend it while hidden, so the
    // window always appears normal-sized.
    ShowWindow(window, SW_HIDE);
    applyTitleBarTheme(window);
    return afterCreate();
}

// Can run with no window, and runs again inside itself through WM_DESTROY, so an override of
// beforeDestroy must bear repeated calls.
void Win32Window::tearDown()
{
    beforeDestroy();
    if (window_) {
        const HWND window = window_;
        // Cleared first: DestroyWindow sends WM_DESTROY before it returns, and the nested tearDown
        // must find no window left to destroy.
        window_ = nullptr;
        DestroyWindow(window);
    }
    // Only forgotten, not destroyed: the system destroys child windows with their parent.
    content_ = nullptr;
}

// Also answers true when there is no window, so false means that this call did the showing.
bool Win32Window::reveal()
{
    if (!window_ || IsWindowVisible(window_)) {
        return true;
    }
    ShowWindow(window_, SW_SHOWNORMAL);
    if (IsIconic(window_) || IsZoomed(window_)) {
        ShowWindow(window_, SW_RESTORE);
    }
    return false;
}

// Needs an open window, since SetParent with a null parent would hand the content to the desktop.
void Win32Window::attachContent(HWND content)
{
    content_ = content;
    SetParent(content, window_);
    const RECT client = clientRect();
    MoveWindow(content, client.left, client.top, client.right - client.left, client.bottom - client.top, TRUE);
    SetFocus(content);
}

void Win32Window::setQuitWhenClosed(bool quitWhenClosed) { quitWhenClosed_ = quitWhenClosed; }

RECT Win32Window::clientRect() const
{
    RECT client {};
    GetClientRect(window_, &client);
    return client;
}

HWND Win32Window::handle() const { return window_; }

bool Win32Window::afterCreate() { return true; }

void Win32Window::beforeDestroy() { }

UINT Win32Window::monitorDpi(HMONITOR) const { return USER_DEFAULT_SCREEN_DPI; }

LRESULT Win32Window::handleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    // Stands before the switch so that WM_SETTINGCHANGE still reaches DefWindowProcW afterwards.
    if (isThemeChange(message, lparam)) {
        applyTitleBarTheme(window);
    }
    switch (message) {
    case WM_DESTROY:
        // The window is already going, so tearDown must not destroy it again; it still runs
        // beforeDestroy and drops content_. With quitWhenClosed_ set, the quit message is posted
        // for a tearDown by the program too, not just for a close by the user.
        window_ = nullptr;
        tearDown();
        if (quitWhenClosed_) {
            PostQuitMessage(0);
        }
        return 0;
    case WM_DPICHANGED: {
        const auto* suggested = reinterpret_cast<const RECT*>(lparam);
        const WindowRect pos = suggestedRectToPos(suggested->left, suggested->top, suggested->right, suggested->bottom);
        // A changed size brings WM_SIZE, which fits the content to the new client area.
        SetWindowPos(window, nullptr, pos.left, pos.top, pos.width, pos.height, SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case WM_SIZE:
        // WM_SIZE also comes before any content is attached.
        if (content_) {
            const RECT client = clientRect();
            MoveWindow(content_, client.left, client.top, client.right - client.left, client.bottom - client.top, TRUE);
        }
        return 0;
    case WM_ACTIVATE:
        if (content_) {
            SetFocus(content_);
        }
        return 0;
    case WM_DWMCOLORIZATIONCOLORCHANGED:
        return 0;
    default:
        return DefWindowProcW(window, message, wparam, lparam);
    }
}

LRESULT CALLBACK Win32Window::windowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_NCCREATE) {
        auto* created = reinterpret_cast<const CREATESTRUCTW*>(lparam);
        auto* self = static_cast<Win32Window*>(created->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        // The system accepts this call only while WM_NCCREATE is being handled.
        enableNonClientDpiScaling(window);
        self->window_ = window;
        return DefWindowProcW(window, message, wparam, lparam);
    }
    // Messages that precede WM_NCCREATE find no object and get the default handling.
    if (auto* self = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(window, GWLP_USERDATA))) {
        return self->handleMessage(window, message, wparam, lparam);
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

void Win32Window::applyTitleBarTheme(HWND window)
{
    DWORD type = 0;
    DWORD value = 0;
    DWORD size = sizeof(value);
    const LSTATUS status
        = RegGetValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
            L"AppsUseLightTheme", RRF_RT_REG_DWORD, &type, &value, &size);
    const std::optional<bool> dark = darkModeFromRegistry(status, type, size, value);
    // Without a usable registry value the title bar stays as it is.
    if (!dark) {
        return;
    }
    const BOOL darkTitle = *dark ? TRUE : FALSE;
    // Tried in the array's order until one is accepted: a Windows that refuses one attribute gets
    // the next, and if all are refused the title bar is left unchanged.
    for (const unsigned attribute : darkTitleBarAttributes) {
        if (SUCCEEDED(DwmSetWindowAttribute(window, attribute, &darkTitle, sizeof(darkTitle)))) {
            return;
        }
    }
}

} // namespace oravela::winhost
