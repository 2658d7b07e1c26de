// The host's top-level window: class registration, DPI-scaled creation, title bar theme, one child filling
// the client area. Created hidden; showing it is left to whoever draws into it.
#pragma once

#include "host_rules.h"

#include <string>
#include <windows.h>

namespace oravela::winhost {

inline constexpr wchar_t hostWindowClassName[] = L"OravelaHostWindow";

class Win32Window
{
public:
    Win32Window() = default;
    virtual ~Win32Window();
    Win32Window(const Win32Window&) = delete;
    Win32Window& operator=(const Win32Window&) = delete;

    // `logical` is in units of 96 DPI; true when the window exists and afterCreate succeeded.
    bool open(const std::wstring& title, const WindowRect& logical);
    void tearDown();
    // Shows the window in its normal state; answers whether it was visible already.
    bool reveal();
    void attachContent(HWND content);
    void setQuitWhenClosed(bool quitWhenClosed);
    RECT clientRect() const;
    HWND handle() const;

protected:
    virtual LRESULT handleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    virtual bool afterCreate();
    virtual void beforeDestroy();
    virtual UINT monitorDpi(HMONITOR monitor) const;

private:
    static LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    static void applyTitleBarTheme(HWND window);
    static bool registerWindowClass();

    HWND window_ = nullptr;
    HWND content_ = nullptr;
    bool quitWhenClosed_ = false;
};

} // namespace oravela::winhost
