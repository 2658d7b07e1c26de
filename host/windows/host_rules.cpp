/*
 * Holds the host's decisions as functions of plain values, with no system calls: text conversion,
 * start-up choices, exit codes, window geometry and the plug-in table. Callers fetch the system's
 * answers and pass them in. Input that cannot be interpreted gives no value where the result is
 * optional, so the caller picks the fallback.
 */
#include "host_rules.h"

#include <algorithm>

namespace oravela::winhost {

namespace {

bool isHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Expects a code point that is not a surrogate. The lead byte carries the top bits and each
// following byte six more: U+20AC becomes E2 82 AC.
void appendUtf8(std::string& out, char32_t code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// The installer's hook switches; its first-run switch is deliberately absent.
constexpr std::array<std::string_view, 8> installerHookSwitches {
    "--veloapp-install",
    "--veloapp-updated",
    "--veloapp-obsolete",
    "--veloapp-uninstall",
    "--squirrel-install",
    "--squirrel-updated",
    "--squirrel-obsolete",
    "--squirrel-uninstall",
};

} // namespace

std::optional<std::string> toUtf8(std::u16string_view text)
{
    // The limit counts UTF-16 units and applies before decoding, so a surrogate pair split by the
    // cut counts as unpaired and the whole text gives no value.
    text = text.substr(0, std::min(text.size(), maxArgumentUnits));
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        // A valid pair's low half is skipped together with its high half, so one met here stands
        // alone.
        if (isLowSurrogate(unit)) {
            return std::nullopt;
        }
        if (!isHighSurrogate(unit)) {
            appendUtf8(out, unit);
            continue;
        }
        if (i + 1 >= text.size() || !isLowSurrogate(text[i + 1])) {
            return std::nullopt;
        }
        // Each half carries ten bits above 0x10000: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
        // 0x1F600.
        const char32_t code = 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00);
        appendUtf8(out, code);
        ++i;
    }
    return out;
}

std::vector<std::string> argumentsWithoutProgram(const std::vector<std::u16string>& commandLine)
{
    std::vector<std::string> arguments;
    for (std::size_t i = 1; i < commandLine.size(); ++i) {
        // An argument that cannot be converted becomes an empty string instead of being dropped,
        // so those after it keep their positions.
        arguments.push_back(toUtf8(commandLine[i]).value_or(std::string()));
    }
    return arguments;
}

ConsoleChoice consoleChoice(bool attachedToParent, bool debuggerPresent)
{
    // A parent's console wins even under a debugger; a new one is opened only when there is none
    // to attach to.
    if (attachedToParent) {
        return ConsoleChoice::UseParent;
    }
    return debuggerPresent ? ConsoleChoice::OpenOwn : ConsoleChoice::None;
}

int exitCodeFor(StartOutcome outcome)
{
    switch (outcome) {
    case StartOutcome::InstallerHook:
    case StartOutcome::HandedToFirstInstance:
    case StartOutcome::Closed:
        return 0;
    case StartOutcome::CannotStart:
    case StartOutcome::MessageLoopFailed:
        return 1;
    }
    return 1;
}

bool isInstallerHookStart(const std::vector<std::string>& arguments)
{
    // The whole argument must equal a switch, at any position; a longer text that merely starts
    // with one does not count.
    return std::ranges::any_of(arguments, [](const std::string& argument) {
        return std::ranges::find(installerHookSwitches, argument) != installerHookSwitches.end();
    });
}

WindowRect scaledWindowRect(const WindowRect& logical, unsigned dpi)
{
    // 96 dpi is a scale of 1. At 144 dpi the scale is 1.5, and a width of 101 becomes 151, as the
    // cast drops the fraction.
    const double scale = dpi / 96.0;
    const auto scaled = [scale](int value) { return static_cast<int>(value * scale); };
    return { scaled(logical.left), scaled(logical.top), scaled(logical.width), scaled(logical.height) };
}

WindowRect suggestedRectToPos(long left, long top, long right, long bottom)
{
    // Turns edges into a position and size: 100, 50, 900, 650 gives a window of 800 by 600 at 100,
    // 50.
    return { static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
        static_cast<int>(bottom - top) };
}

std::optional<bool> darkModeFromRegistry(long status, unsigned long type, unsigned long size, std::uint32_t value)
{
    // A failed read, another type or a wrong size means the preference is unknown, which is kept
    // apart from a light one.
    if (status != 0 || type != registryDwordType || size != sizeof(std::uint32_t)) {
        return std::nullopt;
    }
    // The stored flag is inverted: 0 answers true for dark, any other number false.
    return value == 0;
}

const std::vector<NativePlugin>& nativePluginTable()
{
    // The crash-report and remote-config plug-ins exist only as libraries built by another compiler;
    // the application keeps its own crash reports and fixed remote defaults, so neither is registered.
    static const std::vector<NativePlugin> table {
        { "audio_playback", "audio_playback_plugin.dll" },
        { "file_selector", "file_selector_plugin.dll" },
        { "secure_storage", "secure_storage_plugin.dll" },
        { "geolocation", "geolocation_plugin.dll" },
        { "desktop_notifications", "desktop_notifications_plugin.dll" },
        { "audio_recorder", "audio_recorder_plugin.dll" },
        { "screen_geometry", "screen_geometry_plugin.dll" },
        { "tray", "tray_plugin.dll" },
        { "url_launcher", "url_launcher_plugin.dll" },
        { "window_manager", "window_manager_plugin.dll" },
    };
    // The table is built on the first call and lives until the program ends, so callers may keep
    // the reference.
    return table;
}

} // namespace oravela::winhost
