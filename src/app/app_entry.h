#pragma once

#include <QtGlobal>

// The one entry of app.so. The host calls it once the Qt application object exists, with the command-line
// arguments without the program path. It answers oravelaKeepRunning when the host must run the event
// loop, or the exit code the host must end with at once.
extern "C" Q_DECL_EXPORT int oravelaAppMain(int argc, const char* const* argv);

inline constexpr int oravelaKeepRunning = -1;
inline constexpr const char* oravelaAppEntryName = "oravelaAppMain";
