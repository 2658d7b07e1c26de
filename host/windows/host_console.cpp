#include "host_console.h"

#include "host_rules.h"
#include "win32_window.h"

#include <cstdio>
#include <io.h>
#include <ios>
#include <windows.h>

namespace oravela::winhost {

namespace {

void reopenHostStream(FILE* stream, int descriptor)
{
    FILE* reopened = nullptr;
    if (freopen_s(&reopened, "CONOUT$", "w", stream) != 0) {
        _dup2(_fileno(stdout), descriptor);
    }
}

BOOL WINAPI closeOnConsoleControl(DWORD event)
{
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT) {
        return FALSE;
    }
    // Runs on a thread of its own: the window is found, not shared, and closed through its own thread.
    for (HWND window = FindWindowW(hostWindowClassName, nullptr); window;
         window = FindWindowExW(nullptr, window, hostWindowClassName, nullptr)) {
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        if (process == GetCurrentProcessId()) {
            PostMessageW(window, WM_CLOSE, 0, 0);
            return TRUE;
        }
    }
    return FALSE;
}

void reopenStandardStreams()
{
    reopenHostStream(stdout, 1);
    reopenHostStream(stderr, 2);
    std::ios::sync_with_stdio(true);
}

bool openDebugConsole()
{
    if (!AllocConsole()) {
        return false;
    }
    reopenStandardStreams();
    return true;
}

} // namespace

bool setUpHostConsole()
{
    const bool attached = AttachConsole(ATTACH_PARENT_PROCESS) != FALSE;
    switch (consoleChoice(attached, IsDebuggerPresent() != FALSE)) {
    case ConsoleChoice::None:
        return false;
    case ConsoleChoice::OpenOwn:
        if (!openDebugConsole()) {
            return false;
        }
        break;
    case ConsoleChoice::UseParent:
        // A GUI program's streams point nowhere even when attached: they are opened onto the console.
        reopenStandardStreams();
        break;
    }
    SetConsoleCtrlHandler(closeOnConsoleControl, TRUE);
    return true;
}

} // namespace oravela::winhost
