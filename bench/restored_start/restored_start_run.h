#pragma once

#include <QtGlobal>

// The entries of the restored start's own library (restored_start_run.cpp), which main.cpp loads by name.

// An address inside app.so, whose read-only pages the program gives back once loaded, as the host does.
extern "C" Q_DECL_EXPORT const void* oravelaRestoredStartAppAddress();

// Launches the program with the bench's session and service once the application object exists, runs the event
// loop until the home page is painted with its data and answers the exit status.
extern "C" Q_DECL_EXPORT int oravelaRestoredStartRun();

inline constexpr const char* oravelaRestoredStartAppAddressName = "oravelaRestoredStartAppAddress";
inline constexpr const char* oravelaRestoredStartRunName = "oravelaRestoredStartRun";
