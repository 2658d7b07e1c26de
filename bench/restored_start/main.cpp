// The program's start with a stored session, for bench/startup/measure_restored_start.py, made as the host makes
// it (host/main.cpp): the font configuration's files are read on a thread from the start; the restored start's
// own library, and with it app.so, loads on a thread while the application object is made; the font database is
// filled on another; app.so's read-only pages are given back on the loading thread once the run may begin. Then
// the library runs the start (restored_start_run.h). The program links only Qt.

#include "font_configuration.h"
#include "read_only_pages.h"
#include "restored_start/restored_start_run.h"

#include <QApplication>
#include <QFontDatabase>
#include <QLibrary>
#include <QScopeGuard>

#include <future>
#include <thread>

namespace {

using AppAddress = const void* (*)();
using Run = int (*)();

// Loads the restored start's library, and app.so with it; tells its entry (nullptr when it could not be loaded)
// before giving back app.so's read-only pages, as the host does.
void loadRun(QLibrary& library, std::promise<Run>& loaded)
{
    if (!library.load()) {
        loaded.set_value(nullptr);
        return;
    }
    const auto appAddress = reinterpret_cast<AppAddress>(library.resolve(oravelaRestoredStartAppAddressName));
    const auto run = reinterpret_cast<Run>(library.resolve(oravelaRestoredStartRunName));
    loaded.set_value(appAddress ? run : nullptr);
    if (appAddress)
        oravela::host::releaseReadOnlyPages(appAddress());
}

} // namespace

int main(int argc, char* argv[])
{
    std::jthread fontConfiguration = oravela::host::readFontConfigurationEarly();
    QLibrary library(QStringLiteral(ORAVELA_RESTORED_START_RUN_LIBRARY));
    std::promise<Run> loading;
    std::future<Run> loaded = loading.get_future();
    const std::jthread loader([&library, &loading] { loadRun(library, loading); });

    QApplication application(argc, argv);
    // Qt lets the font configuration go with the application object: the early read must end before.
    const auto fontConfigurationRead = qScopeGuard([&fontConfiguration] { fontConfiguration.join(); });
    QApplication::setApplicationName(QStringLiteral("Oravela"));
    QApplication::setOrganizationName(QStringLiteral("Oravela"));
    const std::jthread fontDatabase([] { QFontDatabase::families(); });

    const Run run = loaded.get();
    if (!run) {
        qWarning("the restored start's library could not be started: %s", qPrintable(library.errorString()));
        return 1;
    }
    return run();
}
