// Where the engine's files lie and what the application receives at start.
#pragma once

#include "engine_interface.h"

#include <string>
#include <vector>

namespace oravela::winhost {

class EngineProject
{
public:
    // Paths under `folder`\data, where `folder` is the executable's own folder (ending in a backslash).
    EngineProject(const std::wstring& folder, std::vector<std::string> arguments);

    // Valid until this project is next copied, moved or viewed.
    OravelaEngineProject view();

private:
    std::wstring assetsPath_;
    std::wstring icuDataPath_;
    std::wstring applicationLibraryPath_;
    std::vector<std::string> arguments_;
    std::vector<const char*> argumentPointers_;
};

// The folder of the running executable, with a trailing backslash; empty when it cannot be read.
std::wstring executableFolder();

// The process's command line, split, converted and without the program's path.
std::vector<std::string> utf8Arguments();

} // namespace oravela::winhost
