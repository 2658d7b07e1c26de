#pragma once

#include "app/app_runtime.h"

#include <QStringList>

#include <memory>

namespace oravela {

// The start-up of the application inside the host's Qt application object.
class Program
{
public:
    // Answers oravelaKeepRunning (-1) when the event loop must run, else the exit code. The run lives
    // until the application quits.
    static int start(const QStringList& arguments);

    struct Launch
    {
        int exitCode = 0; // meaningful without a runtime
        std::unique_ptr<AppRuntime> runtime; // null when the program must end at once
    };

    // The start-up sequence: installer switches end it with 0 before anything else; otherwise crash
    // reporting, preferences repair, the main window with its tray, then the root application.
    static Launch launch(const QStringList& arguments, ProgramOptions options = {});
};

} // namespace oravela
