// Decisions of the Windows host that need no Windows: compiled into the host and into the Linux tests.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace oravela::winhost {

// Longest argument the host reads; longer ones are cut here, as the system's own command line limit is.
inline constexpr std::size_t maxArgumentUnits = 32767;

// Strict UTF-16 → UTF-8: invalid input (an unpaired surrogate) gives no text at all rather than a guess.
std::optional<std::string> toUtf8(std::u16string_view text);

// The split command line without the program's own path; an argument that is not valid UTF-16 becomes an
// empty text in its place, so the positions of the others do not move.
std::vector<std::string> argumentsWithoutProgram(const std::vector<std::u16string>& commandLine);

enum class ConsoleChoice { UseParent, OpenOwn, None };
ConsoleChoice consoleChoice(bool attachedToParent, bool debuggerPresent);

enum class StartOutcome { InstallerHook, HandedToFirstInstance, CannotStart, Closed, MessageLoopFailed };
int exitCodeFor(StartOutcome outcome);

// True when the installer started the program only to run a hook; its first-run start is a normal start.
bool isInstallerHookStart(const std::vector<std::string>& arguments);

struct WindowRect
{
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const WindowRect&, const WindowRect&) = default;
};

// A rectangle given in units of 96 DPI, in pixels of a monitor of `dpi`, each value cut toward zero.
WindowRect scaledWindowRect(const WindowRect& logical, unsigned dpi);

// The rectangle the system suggests on a DPI change (left, top, right, bottom) as a position and size.
WindowRect suggestedRectToPos(long left, long top, long right, long bottom);

// The registry's answer for the apps' light-theme value: dark exactly when it is a 4-byte DWORD holding 0;
// no answer (keep the system's look) when the read failed or the value has another type or size.
inline constexpr unsigned long registryDwordType = 4;
std::optional<bool> darkModeFromRegistry(long status, unsigned long type, unsigned long size, std::uint32_t value);

// The dark title bar attribute and the number older Windows 10 builds knew it by, tried in this order.
inline constexpr std::array<unsigned, 2> darkTitleBarAttributes { 20, 19 };

struct NativePlugin
{
    std::string_view name;
    std::string_view library;
};

// Every plug-in library the host registers, in the order the engine must see them.
const std::vector<NativePlugin>& nativePluginTable();

// The export each plug-in library offers; it answers 0 when the plug-in is ready.
inline constexpr std::string_view pluginRegisterFunction = "oravelaPluginRegister";

} // namespace oravela::winhost
