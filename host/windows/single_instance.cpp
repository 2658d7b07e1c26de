/*
 * Decides through a named mutex whether this is the session's first copy, and lets a later copy
 * wake the first one's window.
 */
#include "single_instance.h"

#include "engine_window.h"

namespace oravela::winhost {

// GetLastError must directly follow CreateMutexW, so mutex_ stays declared before first_. Without
// a mutex, the copy counts as first.
SingleInstance::SingleInstance()
    : mutex_(CreateMutexW(nullptr, FALSE, L"Local\\Oravela.SingleInstance"))
    , first_(!(mutex_ && GetLastError() == ERROR_ALREADY_EXISTS))
{
}

SingleInstance::~SingleInstance()
{
    if (mutex_) {
        CloseHandle(mutex_);
    }
}

bool SingleInstance::isFirst() const { return first_; }

void SingleInstance::handOverToFirst() const
{
    const HWND first = FindWindowW(hostWindowClassName, nullptr);
    if (!first) {
        return;
    }
    DWORD firstProcess = 0;
    GetWindowThreadProcessId(first, &firstProcess);
    AllowSetForegroundWindow(firstProcess);
    PostMessageW(first, RegisterWindowMessageW(bringToFrontMessageName), 0, 0);
}

} // namespace oravela::winhost
