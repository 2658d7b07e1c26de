// The host program: creates the Qt application, loads data/app.so and runs the event loop.

#include "app/app_entry.h"

#include "app_library.h"

#include <QApplication>
#include <QDir>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Oravela"));
    QApplication::setOrganizationName(QStringLiteral("Oravela"));

    oravela::host::AppLibrary app(QDir(QApplication::applicationDirPath()).filePath(QStringLiteral("data/app.so")));
    if (!app.load()) {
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
