#pragma once

#include <dlfcn.h>
#include <thread>

namespace oravela::host {

// Reads the font configuration's files and caches on a thread of its own, from the program's first moment:
// Qt's font database, filled only once the application object exists, then just lists the fonts instead of
// reading them first (some 5 ms that were on the way to the first page when app.so loaded sooner). The
// library comes with Qt's own: it is looked up rather than linked, and without it nothing is read early.
inline std::jthread readFontConfigurationEarly()
{
    return std::jthread([] {
        using Init = int (*)();
        if (const auto init = reinterpret_cast<Init>(dlsym(RTLD_DEFAULT, "FcInit")))
            init();
    });
}

} // namespace oravela::host
