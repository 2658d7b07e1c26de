// A loaded library, freed with its owner; loaded only by absolute path, never from the current folder.
#pragma once

#include <memory>
#include <string>
#include <windows.h>

namespace oravela::winhost {

struct LibraryFree
{
    void operator()(HMODULE module) const { FreeLibrary(module); }
};
using LibraryHandle = std::unique_ptr<std::remove_pointer_t<HMODULE>, LibraryFree>;

inline LibraryHandle loadLibraryAt(const std::wstring& absolutePath)
{
    // The library's own dependencies come from its folder or System32 only.
    return LibraryHandle(
        LoadLibraryExW(absolutePath.c_str(), nullptr, LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32));
}

template <typename Function> Function libraryFunction(HMODULE module, const char* name)
{
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

} // namespace oravela::winhost
