/*
 * Gathers what the engine is started with: file paths built from the executable's folder, and the
 * command line converted to UTF-8. The project owns these texts and view() lends plain C pointers
 * to them.
 */
#include "engine_project.h"

#include "host_rules.h"

#include <shellapi.h>

namespace oravela::winhost {

// The folder is joined as it stands, so it must end in a backslash; an empty one gives relative
// paths such as data\app.so.
EngineProject::EngineProject(const std::wstring& folder, std::vector<std::string> arguments)
    : assetsPath_(folder + L"data\\assets")
    , icuDataPath_(folder + L"data\\icudtl.dat")
    , applicationLibraryPath_(folder + L"data\\app.so")
    , arguments_(std::move(arguments))
{
}

OravelaEngineProject EngineProject::view()
{
    // Rebuilt each time: a copied or moved text may keep its characters elsewhere.
    argumentPointers_.clear();
    for (const std::string& argument : arguments_) {
        argumentPointers_.push_back(argument.c_str());
    }
    return { assetsPath_.c_str(), icuDataPath_.c_str(), applicationLibraryPath_.c_str(), argumentPointers_.data(),
        static_cast<int>(argumentPointers_.size()) };
}

std::wstring executableFolder()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) {
            return {};
        }
        // A path that does not fit is cut and its length reported as the buffer's size, so only a
        // smaller length proves it whole. Otherwise the buffer doubles, from 260 to 520 and on.
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    const std::size_t separator = path.find_last_of(L'\\');
    return separator == std::wstring::npos ? std::wstring() : path.substr(0, separator + 1);
}

std::vector<std::string> utf8Arguments()
{
    int count = 0;
    LPWSTR* split = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!split) {
        return {};
    }
    std::vector<std::u16string> commandLine;
    for (int i = 0; i < count; ++i) {
        const wchar_t* argument = split[i];
        commandLine.emplace_back(reinterpret_cast<const char16_t*>(argument), wcsnlen(argument, maxArgumentUnits));
    }
    // One block holds both the pointers and the texts, so it is freed only after each argument was
    // copied.
    LocalFree(split);
    return argumentsWithoutProgram(commandLine);
}

} // namespace oravela::winhost
