// Console output for a host started from a command prompt or under a debugger.
#pragma once

namespace oravela::winhost {

// Attaches to the parent's console, or opens one under a debugger; answers whether output now reaches one.
// With a console, Ctrl+C and closing the console ask the main window to close instead of ending the process.
bool setUpHostConsole();

} // namespace oravela::winhost
