#pragma once

#include <QStringList>

namespace oravela {

// The start-up of the application inside the host's Qt application object.
class Program
{
public:
    // Answers oravelaKeepRunning (-1) when the event loop must run, else the exit code.
    static int start(const QStringList& arguments);
};

} // namespace oravela
