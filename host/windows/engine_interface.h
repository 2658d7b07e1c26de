// The C interface between the Windows host and the UI engine's library, and the one export of a plug-in
// library. Plain C types only, so either side may be built by another compiler.
#pragma once

#include <windows.h>

extern "C" {

struct OravelaEngine;
struct OravelaRegistrar;

// What the engine needs to start; every path is absolute (the host resolves them from its own folder).
struct OravelaEngineProject
{
    const wchar_t* assetsPath;
    const wchar_t* icuDataPath;
    const wchar_t* applicationLibraryPath;
    const char* const* arguments; // UTF-8
    int argumentCount;
};

typedef void (*OravelaFrameCallback)(void* context);

// Null when the engine or its view could not be made.
typedef OravelaEngine* (*OravelaEngineCreateView)(const OravelaEngineProject* project, int width, int height);
typedef HWND (*OravelaEngineViewWindow)(OravelaEngine* engine);
typedef UINT (*OravelaEngineMonitorDpi)(HMONITOR monitor);
// Messages in: answers nonzero, with `result` set, when the engine or a plug-in handled the message.
typedef int (*OravelaEngineHandleMessage)(
    OravelaEngine* engine, HWND window, UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result);
// Runs `callback` once, on the window's thread, after the next frame has been drawn.
typedef void (*OravelaEngineSetNextFrameCallback)(OravelaEngine* engine, OravelaFrameCallback callback, void* context);
typedef void (*OravelaEngineNotify)(OravelaEngine* engine);
typedef OravelaRegistrar* (*OravelaEngineRegistrarFor)(OravelaEngine* engine, const char* pluginName);
// Messages out: the application's calls on a plug-in that failed to register are answered with an error.
typedef void (*OravelaEnginePluginUnavailable)(OravelaEngine* engine, const char* pluginName);
typedef void (*OravelaEngineResyncOutput)(void);

// A plug-in library's export: 0 when the plug-in registered its channels.
typedef int (*OravelaPluginRegister)(OravelaRegistrar* registrar);
}
