/*
 * Starts the application's run and ties its life to the Qt event loop. launch() makes the desktop
 * service and, unless an installer switch was handled, the runtime that takes it over; start()
 * then connects quitting and clean-up. A QCoreApplication must exist before start() is called.
 */
#include "app/program.h"

#include "app/app_entry.h"
#include "core/desktop/desktop_service.h"
#include "core/utils/first_frame_moment.h"

#include <QCoreApplication>
#include <QTimer>

namespace oravela {

namespace {

void reportFirstFrameAndQuit()
{
    printFirstFrameMoment();
    QCoreApplication::quit();
}

} // namespace

Program::Launch Program::launch(const QStringList& arguments, ProgramOptions options)
{
    // Made before the runtime, as it answers the installer switches; the options are read here
    // before they are moved below.
    auto desktop = createDesktopServiceImpl(DesktopServiceOptions { .preferencesFolder = options.dataFolder,
        .trayAvailable = options.trayAvailable,
        .availableArea = options.availableArea });
    if (desktop->handleInstallerHooks(arguments))
        return { 0, nullptr };
    return { oravelaKeepRunning, std::make_unique<AppRuntime>(std::move(desktop), std::move(options)) };
}

int Program::start(const QStringList& arguments)
{
    Launch launched = launch(arguments);
    if (!launched.runtime)
        return launched.exitCode;

    // From here the aboutToQuit handler owns the runtime; its QPointer turns null if the runtime
    // is deleted earlier, and the delete then does nothing.
    AppRuntime* runtime = launched.runtime.release();
    QCoreApplication* application = QCoreApplication::instance();
    // Queued, so the service's signal handling returns before the application quits.
    QObject::connect(&runtime->desktop(), &DesktopService::quitRequested, application, &QCoreApplication::quit,
        Qt::QueuedConnection);
    // The run ends with the event loop, while the application object still exists.
    QObject::connect(application, &QCoreApplication::aboutToQuit, application,
        [guard = QPointer<AppRuntime>(runtime)] { delete guard.data(); });
    // The start-up measurement ends the program once the login route is on screen.
    if (qEnvironmentVariableIsSet("ORAVELA_QUIT_AFTER_FIRST_FRAME"))
        QObject::connect(
            runtime, &AppRuntime::routedContentDrawn, application, &reportFirstFrameAndQuit, Qt::QueuedConnection);
    return oravelaKeepRunning;
}

} // namespace oravela
