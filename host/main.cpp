// The host program: creates the Qt application, loads data/app.so and runs the event loop.

#include "app/app_entry.h"

#include "app_library.h"
#include "font_configuration.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QScopeGuard>

#include <future>
#include <thread>

namespace {

// The folder of this program, as the application object would tell it (Linux names it the same way), but
// known before that object exists.
QString programFolder() { return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath(); }

} // namespace

int main(int argc, char* argv[])
{
    std::jthread fontConfiguration = oravela::host::readFontConfigurationEarly();
    // app.so and the libraries it links load on a thread of their own while the application object is made:
    // its static initialisers only fill constants and register its resources, which needs no application.
    oravela::host::AppLibrary app(QDir(programFolder()).filePath(QStringLiteral("data/app.so")));
    std::promise<bool> loading;
    std::future<bool> loaded = loading.get_future();
    // The read-only pages are given back after the program is told it may go on: the madvise (about 1 ms) is
    // no longer on the way to the first frame. The thread is joined at the end of main.
    const std::jthread loader([&app, &loading] {
        const bool found = app.load();
        loading.set_value(found);
        if (found)
            app.releaseReadOnlyPages();
    });

    QApplication application(argc, argv);
    // Qt lets the font configuration go with the application object: the early read must end before.
    const auto fontConfigurationRead = qScopeGuard([&fontConfiguration] { fontConfiguration.join(); });
    QApplication::setApplicationName(QStringLiteral("Oravela"));
    QApplication::setOrganizationName(QStringLiteral("Oravela"));
    // Meanwhile the font database is filled on another thread, as the first page needs it; the thread is
    // joined before the application object goes.
    const std::jthread fontDatabase([] { QFontDatabase::families(); });

    if (!loaded.get()) {
        qWarning("app.so could not be started: %s", qPrintable(app.errorString()));
        return 1;
    }
    // QApplication may have taken its own options (-platform, ...) out of argv: pass what is left,
    // without the program path.
    QStringList arguments = QApplication::arguments();
    if (!arguments.isEmpty())
        arguments.removeFirst();
    const int started = app.start(arguments);
    if (started != oravelaKeepRunning)
        return started;
    return QApplication::exec();
}
