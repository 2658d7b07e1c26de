// The program's start with a stored session, for bench/startup/measure_restored_start.py, made as the host makes
// it (host/main.cpp): the restored start's own library, and with it app.so, loads on a thread while the
// application object is made; the font configuration is read on another; app.so's read-only pages are given
// back once loaded. Then the library runs the start (restored_start_run.h). The program links only Qt.

#include "read_only_pages.h"
#include "restored_start/restored_start_run.h"

#include <QApplication>
#include <QFontDatabase>
#include <QLibrary>

#include <thread>

namespace {

using AppAddress = const void* (*)();
using Run = int (*)();

// The restored start's library, loaded with app.so; its entry, or nullptr when it could not be loaded.
Run loadRun(QLibrary& library)
{
    if (!library.load())
        return nullptr;
    const auto appAddress = reinterpret_cast<AppAddress>(library.resolve(oravelaRestoredStartAppAddressName));
    const auto run = reinterpret_cast<Run>(library.resolve(oravelaRestoredStartRunName));
    if (appAddress)
        oravela::host::releaseReadOnlyPages(appAddress());
    return appAddress ? run : nullptr;
}

} // namespace

int main(int argc, char* argv[])
{
    QLibrary library(QStringLiteral(ORAVELA_RESTORED_START_RUN_LIBRARY));
    Run run = nullptr;
    std::thread loading([&library, &run] { run = loadRun(library); });

    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Oravela"));
    QApplication::setOrganizationName(QStringLiteral("Oravela"));
    const std::jthread fontDatabase([] { QFontDatabase::families(); });

    loading.join();
    if (!run) {
        qWarning("the restored start's library could not be started: %s", qPrintable(library.errorString()));
        return 1;
    }
    return run();
}
