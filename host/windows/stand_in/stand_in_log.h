// Stand-ins for the engine, the plug-ins and the window manager's library write what the host asked of them
// to the file the wine test names in ORAVELA_STAND_IN_LOG, one line per event.
#pragma once

#include <string>
#include <windows.h>

namespace oravela::standin {

inline std::wstring standInSetting(const wchar_t* name)
{
    wchar_t value[512] = {};
    const DWORD length = GetEnvironmentVariableW(name, value, 512);
    return length > 0 && length < 512 ? std::wstring(value, length) : std::wstring();
}

inline void standInLog(const std::string& line)
{
    const std::wstring path = standInSetting(L"ORAVELA_STAND_IN_LOG");
    if (path.empty()) {
        return;
    }
    const HANDLE file = CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
        OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return;
    }
    const std::string text = line + "\n";
    DWORD written = 0;
    WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(file);
}

} // namespace oravela::standin
