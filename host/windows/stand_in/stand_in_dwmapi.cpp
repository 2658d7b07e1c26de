// Takes the place of the system's window manager library in the wine test folder, to record the title bar
// attribute the host sets. With ORAVELA_STAND_IN_DWM_OLD set it refuses attribute 20, like older Windows.
#include "stand_in_log.h"

using namespace oravela::standin;

extern "C" __declspec(dllexport) HRESULT WINAPI DwmSetWindowAttribute(HWND, DWORD attribute, LPCVOID value, DWORD size)
{
    if (attribute == 20 && !standInSetting(L"ORAVELA_STAND_IN_DWM_OLD").empty()) {
        standInLog("dwm 20 refused");
        return E_INVALIDARG;
    }
    const BOOL flag = size == sizeof(BOOL) ? *static_cast<const BOOL*>(value) : -1;
    standInLog("dwm " + std::to_string(attribute) + " " + std::to_string(flag));
    return S_OK;
}
