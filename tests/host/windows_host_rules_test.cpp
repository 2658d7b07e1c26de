// The Windows host's decisions that need no Windows; the host itself runs under wine
// (host/windows/run-wine-test).

#include "host_rules.h"

#include <gtest/gtest.h>
#include <set>

namespace {

using namespace oravela::winhost;

struct Utf8Case
{
    const char* what;
    std::u16string input;
    std::optional<std::string> expected;
};

TEST(WindowsHostRules, ConvertsUtf16StrictlyToUtf8)
{
    const std::vector<Utf8Case> cases {
        { "empty", u"", std::string() },
        { "plain", u"--perfil=clinica", std::string("--perfil=clinica") },
        { "accented", u"a\u00e7\u00e3o", std::string("a\xc3\xa7\xc3\xa3o") },
        { "three-byte", u"\u20ac", std::string("\xe2\x82\xac") },
        { "surrogate pair", u"\U0001F600", std::string("\xf0\x9f\x98\x80") },
        { "lone high surrogate at the end", u"ab\xD800", std::nullopt },
        { "high surrogate before a letter", u"\xD83Dx", std::nullopt },
        { "lone low surrogate", u"\xDE00", std::nullopt },
        { "swapped pair", u"\xDE00\xD83D", std::nullopt },
    };
    for (const Utf8Case& utf8Case : cases) {
        EXPECT_EQ(toUtf8(utf8Case.input), utf8Case.expected) << utf8Case.what;
    }
}

TEST(WindowsHostRules, CutsAnOverlongArgumentAtTheSystemLimit)
{
    const std::u16string overlong(maxArgumentUnits + 10, u'x');
    EXPECT_EQ(toUtf8(overlong), std::string(maxArgumentUnits, 'x'));
}

TEST(WindowsHostRules, HandsOnTheArgumentsWithoutTheProgramPath)
{
    EXPECT_TRUE(argumentsWithoutProgram({}).empty());
    EXPECT_TRUE(argumentsWithoutProgram({ u"C:\\Oravela\\Oravela.exe" }).empty());
    const std::vector<std::string> expected { "dois termos", "", "a\xc3\xa7\xc3\xa3o" };
    EXPECT_EQ(argumentsWithoutProgram({ u"C:\\Oravela\\Oravela.exe", u"dois termos", u"\xD800", u"a\u00e7\u00e3o" }),
        expected);
}

TEST(WindowsHostRules, OpensAConsoleOfItsOwnOnlyUnderADebugger)
{
    struct ConsoleCase
    {
        bool attached;
        bool debugger;
        ConsoleChoice expected;
    };
    for (const ConsoleCase& console :
        { ConsoleCase { true, false, ConsoleChoice::UseParent }, ConsoleCase { true, true, ConsoleChoice::UseParent },
            ConsoleCase { false, true, ConsoleChoice::OpenOwn }, ConsoleCase { false, false, ConsoleChoice::None } }) {
        EXPECT_EQ(consoleChoice(console.attached, console.debugger), console.expected)
            << console.attached << console.debugger;
    }
}

TEST(WindowsHostRules, EndsWithOneOnlyWhenItCouldNotRun)
{
    EXPECT_EQ(exitCodeFor(StartOutcome::InstallerHook), 0);
    EXPECT_EQ(exitCodeFor(StartOutcome::HandedToFirstInstance), 0);
    EXPECT_EQ(exitCodeFor(StartOutcome::Closed), 0);
    EXPECT_EQ(exitCodeFor(StartOutcome::CannotStart), 1);
    EXPECT_EQ(exitCodeFor(StartOutcome::MessageLoopFailed), 1);
}

TEST(WindowsHostRules, RecognisesTheInstallerHooksButNotItsFirstRun)
{
    for (const char* hook : { "--veloapp-install", "--veloapp-updated", "--veloapp-obsolete", "--veloapp-uninstall",
             "--squirrel-install", "--squirrel-updated", "--squirrel-obsolete", "--squirrel-uninstall" }) {
        EXPECT_TRUE(isInstallerHookStart({ "--outro", hook })) << hook;
    }
    for (const std::vector<std::string>& normal : std::vector<std::vector<std::string>> { {}, { "--squirrel-firstrun" },
             { "--Squirrel-install" }, { "--veloapp-install=1" }, { "veloapp-install" } }) {
        EXPECT_FALSE(isInstallerHookStart(normal)) << (normal.empty() ? "" : normal.front());
    }
}

TEST(WindowsHostRules, ScalesTheWindowForTheMonitorCuttingTowardZero)
{
    struct ScaleCase
    {
        unsigned dpi;
        WindowRect expected;
    };
    const WindowRect logical { 10, 10, 1280, 720 };
    for (const ScaleCase& scale : { ScaleCase { 96, { 10, 10, 1280, 720 } }, ScaleCase { 120, { 12, 12, 1600, 900 } },
             ScaleCase { 144, { 15, 15, 1920, 1080 } }, ScaleCase { 168, { 17, 17, 2240, 1260 } },
             ScaleCase { 192, { 20, 20, 2560, 1440 } } }) {
        EXPECT_EQ(scaledWindowRect(logical, scale.dpi), scale.expected) << scale.dpi;
    }
}

TEST(WindowsHostRules, TakesTheSuggestedRectangleOnADpiChange)
{
    EXPECT_EQ(suggestedRectToPos(100, 50, 1100, 850), (WindowRect { 100, 50, 1000, 800 }));
    // A monitor left of and above the primary one has negative coordinates.
    EXPECT_EQ(suggestedRectToPos(-1920, -200, -100, 800), (WindowRect { -1920, -200, 1820, 1000 }));
}

TEST(WindowsHostRules, ReadsTheThemeOnlyFromAFourByteDword)
{
    struct ThemeCase
    {
        const char* what;
        long status;
        unsigned long type;
        unsigned long size;
        std::uint32_t value;
        std::optional<bool> dark;
    };
    constexpr long missing = 2; // the system's "file not found"
    constexpr unsigned long text = 1;
    const std::vector<ThemeCase> cases {
        { "light off", 0, registryDwordType, 4, 0, true },
        { "light on", 0, registryDwordType, 4, 1, false },
        { "any other number", 0, registryDwordType, 4, 7, false },
        { "absent", missing, 0, 4, 0, std::nullopt },
        { "text", 0, text, 4, 0, std::nullopt },
        { "short", 0, registryDwordType, 2, 0, std::nullopt },
    };
    for (const ThemeCase& theme : cases) {
        EXPECT_EQ(darkModeFromRegistry(theme.status, theme.type, theme.size, theme.value), theme.dark) << theme.what;
    }
    EXPECT_EQ(darkTitleBarAttributes, (std::array<unsigned, 2> { 20, 19 }));
}

TEST(WindowsHostRules, RegistersThePluginsInTheirFixedOrder)
{
    std::vector<std::string_view> names;
    std::set<std::string_view> libraries;
    for (const NativePlugin& plugin : nativePluginTable()) {
        names.push_back(plugin.name);
        libraries.insert(plugin.library);
        EXPECT_TRUE(plugin.library.ends_with(".dll")) << plugin.library;
    }
    const std::vector<std::string_view> expected { "audio_playback", "file_selector", "secure_storage", "geolocation",
        "desktop_notifications", "audio_recorder", "screen_geometry", "tray", "url_launcher", "window_manager" };
    EXPECT_EQ(names, expected);
    EXPECT_EQ(libraries.size(), names.size());
}

} // namespace
