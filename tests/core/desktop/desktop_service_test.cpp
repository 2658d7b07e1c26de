// Installer switches, the preferences repair, and the main window's closing and focusing.

#include "core/desktop/desktop_service.h"
#include "core/desktop/installer_hooks.h"
#include "core/desktop/main_window_geometry.h"
#include "core/storage/preferences.h"

#include <QAction>
#include <QCloseEvent>
#include <QFile>
#include <QMenu>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

using namespace oravela;

// Exercises the program's start and its window: recognising installer switches on the command
// line, repairing and keeping the preferences file, and placing, hiding and closing the main
// window. File tests work in temporary folders. Service tests go through initialisedService, which
// passes in the tray choice and the display area, so results do not hang on the machine's own
// desktop. Closing is followed through quitRequested, whose count tells a hidden window from an
// ended program.
TEST(InstallerHooks, ExactSwitchInAnyPosition)
{
    for (const QString& hook : installerHookSwitches()) {
        SCOPED_TRACE(hook.toStdString());
        EXPECT_TRUE(hasInstallerHookSwitch({ hook }));
        EXPECT_TRUE(hasInstallerHookSwitch({ QStringLiteral("--a"), hook, QStringLiteral("b") }));
        EXPECT_TRUE(hasInstallerHookSwitch({ QStringLiteral("--a"), hook }));
        EXPECT_FALSE(hasInstallerHookSwitch({ hook.toUpper() }));
        EXPECT_FALSE(hasInstallerHookSwitch({ hook + QStringLiteral("=1") }));
        EXPECT_FALSE(hasInstallerHookSwitch({ u' ' + hook }));
    }
    EXPECT_FALSE(hasInstallerHookSwitch({}));
    EXPECT_FALSE(hasInstallerHookSwitch({ QStringLiteral("--Squirrel-Firstrun"), QStringLiteral("--unknown") }));
}

namespace {

// ASSERT_TRUE needs a function returning void and leaves only this helper, so the calling test
// runs on after a failure. The file is closed when the helper returns, so the bytes are written
// before the code under test reads them.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

TEST(PreferencesRepair, DeletesOnlyInvalidJson)
{
    struct Case
    {
        const char* name;
        QByteArray content;
        bool kept;
    };
    // "Invalid" is about JSON syntax, not about being useful as preferences: a bare number, text
    // or list stays. "1, 2" goes because more follows the first value. An empty file is not JSON
    // either, yet it is kept.
    const Case cases[] = {
        { "cut off", QByteArrayLiteral("{\"theme_mode_v1\": \"da"), false },
        { "garbage", QByteArrayLiteral("\x01\x02 not json"), false },
        { "two values", QByteArrayLiteral("1, 2"), false },
        { "empty", QByteArray(), true },
        { "object", QByteArrayLiteral("{\"theme_mode_v1\": \"dark\"}"), true },
        { "list", QByteArrayLiteral("[1, 2]"), true },
        { "number", QByteArrayLiteral("42"), true },
        { "text", QByteArrayLiteral("\"x\""), true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        const QString path = preferencesFilePath(folder.path());
        writeFile(path, c.content);
        recoverCorruptedSharedPreferencesFile(folder.path());
        EXPECT_EQ(QFile::exists(path), c.kept);
    }
    QTemporaryDir empty;
    recoverCorruptedSharedPreferencesFile(empty.path());
    EXPECT_FALSE(QFile::exists(preferencesFilePath(empty.path()))); // a missing file is not created
}

TEST(Preferences, KeepsValuesAcrossInstancesAndStartsEmptyOnJunk)
{
    QTemporaryDir folder;
    // The folder "novo" does not exist yet, so the first setValue has to create it.
    const QString path = preferencesFilePath(folder.path() + QStringLiteral("/novo"));
    {
        // The block destroys this instance before the next one is made, so what is read back must
        // come from the file.
        Preferences preferences(path);
        EXPECT_TRUE(preferences.setValue(QStringLiteral("theme_mode_v1"), QStringLiteral("dark")));
        EXPECT_TRUE(preferences.setValue(QStringLiteral("recent_patients_v2:1:2"), QStringLiteral("[]")));
        EXPECT_TRUE(preferences.setValue(QStringLiteral("recent_patients_v2:1:3"), QStringLiteral("[]")));
        // The prefix covers both patient lists, whatever follows it, and leaves theme_mode_v1 as
        // the only key.
        EXPECT_TRUE(preferences.removeWithPrefix(QStringLiteral("recent_patients_")));
    }
    Preferences reloaded(path);
    EXPECT_EQ(reloaded.text(QStringLiteral("theme_mode_v1")), u"dark");
    EXPECT_EQ(reloaded.keys(), QStringList { QStringLiteral("theme_mode_v1") });

    // A list is valid JSON, so the repair would keep it, but it holds no keys and Preferences must
    // start empty.
    writeFile(path, QByteArrayLiteral("[1, 2]"));
    EXPECT_TRUE(Preferences(path).keys().isEmpty());
}

TEST(Preferences, UnwritableFileKeepsTheValueInMemory)
{
    QTemporaryDir folder;
    writeFile(folder.filePath(QStringLiteral("ocupado")), "x"); // a file where the folder should be
    Preferences preferences(folder.filePath(QStringLiteral("ocupado/shared_preferences.json")));
    // False reports only that the file could not be written; the value can still be read from this
    // instance.
    EXPECT_FALSE(preferences.setValue(QStringLiteral("k"), 1));
    EXPECT_EQ(preferences.value(QStringLiteral("k")).toInt(), 1);
}

namespace {

const QRect roomyDisplay(0, 0, 1920, 1080);

// The service is handed back already initialised, so anything it must find in the folder has to be
// written before this call. The folder stays with the caller.
std::unique_ptr<DesktopService> initialisedService(QTemporaryDir& folder, bool tray, QRect display = roomyDisplay)
{
    auto service = createDesktopServiceImpl(
        { .preferencesFolder = folder.path(), .trayAvailable = tray, .availableArea = display });
    service->initialize();
    return service;
}

// Separators become "|", so one list comparison checks texts, order and dividers together.
QStringList menuTexts(const QMenu* menu)
{
    QStringList texts;
    for (const QAction* action : menu->actions())
        texts << (action->isSeparator() ? QStringLiteral("|") : action->text());
    return texts;
}

} // namespace

TEST(DesktopService, PreparesTheWindowOnceAndRepairsPreferencesFirst)
{
    QTemporaryDir folder;
    // Written before the service exists, so its removal can be seen right after initialize.
    writeFile(preferencesFilePath(folder.path()), QByteArrayLiteral("{broken"));
    auto service = initialisedService(folder, false);
    EXPECT_FALSE(QFile::exists(preferencesFilePath(folder.path())));

    QWidget* window = service->window();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->size(), QSize(1366, 860));
    EXPECT_EQ(window->minimumSize(), QSize(960, 640));
    EXPECT_EQ(window->windowTitle(), u"Oravela");
    // Asking for 400 by 300 gives 960 by 640, as Qt holds a resize to the minimum size.
    window->resize(400, 300);
    EXPECT_EQ(window->size(), QSize(960, 640));

    // A second initialize must keep the same window and not build another.
    service->initialize();
    EXPECT_EQ(service->window(), window);
}

TEST(MainWindowGeometry, UsualSizeWhereItFitsElseTheFreeAreaCentred)
{
    const QSize usual(1366, 860);
    const struct
    {
        const char* name;
        QRect available;
        QMargins frame;
        QRect expected;
    } cases[] = {
        { "roomy display", QRect(0, 0, 1920, 1080), {}, QRect(277, 110, 1366, 860) },
        { "exactly the size", QRect(0, 0, 1366, 860), {}, QRect(0, 0, 1366, 860) },
        { "1366 by 768", QRect(0, 0, 1366, 768), {}, QRect(0, 0, 1366, 768) },
        { "panel on top", QRect(0, 32, 1366, 736), {}, QRect(0, 32, 1366, 736) },
        { "only too narrow", QRect(0, 0, 1280, 1024), {}, QRect(0, 82, 1280, 860) },
        { "second display", QRect(1920, 0, 1366, 768), {}, QRect(1920, 0, 1366, 768) },
        { "title bar counted", QRect(0, 0, 1366, 768), QMargins(1, 30, 1, 1), QRect(1, 30, 1364, 737) },
        { "title bar on a roomy display", QRect(0, 0, 1920, 1080), QMargins(1, 30, 1, 1), QRect(277, 124, 1366, 860) },
        { "odd leftover", QRect(0, 0, 1367, 861), {}, QRect(0, 0, 1366, 860) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QRect placed = mainWindowGeometry(c.available, usual, c.frame);
        EXPECT_EQ(placed, c.expected);
        // The result is the area inside the frame, so the margins are added back before checking
        // that all of it lies on the display.
        EXPECT_TRUE(c.available.contains(placed.marginsAdded(c.frame)));
    }
}

TEST(DesktopService, OnASmallDisplayTheWindowFillsItsFreeArea)
{
    QTemporaryDir folder;
    const struct
    {
        const char* name;
        QRect display;
        bool usualMinimum; // else the window may shrink no further than its whole size
    } cases[] = {
        { "1366 by 768 with a panel", QRect(0, 28, 1366, 740), true },
        { "smaller than the minimum", QRect(0, 0, 800, 600), false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto service = initialisedService(folder, false, c.display);
        const QWidget* window = service->window();
        EXPECT_EQ(window->frameGeometry(), c.display); // the frame too, title bar included
        EXPECT_EQ(window->minimumSize(), c.usualMinimum ? QSize(960, 640) : window->size());
    }
}

TEST(DesktopService, WithoutTrayClosingTheWindowEndsTheProgram)
{
    QTemporaryDir folder;
    auto service = initialisedService(folder, false);
    EXPECT_FALSE(service->hasTray());
    // The spy must exist before close(), as it counts only signals sent after it was made.
    QSignalSpy quit(service.get(), &DesktopService::quitRequested);
    EXPECT_TRUE(service->window()->close());
    EXPECT_EQ(quit.count(), 1);
    EXPECT_FALSE(service->window()->isVisible());
}

TEST(DesktopService, WithTrayClosingHidesAndTheMenuQuits)
{
    QTemporaryDir folder;
    auto service = initialisedService(folder, true);
    ASSERT_TRUE(service->hasTray());
    EXPECT_EQ(service->trayIcon()->toolTip(), u"Oravela");
    QMenu* menu = service->trayIcon()->contextMenu();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menuTexts(menu),
        (QStringList { QStringLiteral("Abrir Oravela"), QStringLiteral("|"), QStringLiteral("Sair") }));

    QSignalSpy quit(service.get(), &DesktopService::quitRequested);
    QWidget* window = service->window();
    // With a tray, close() returns false because the close is refused; the window is hidden and no
    // quit is requested.
    EXPECT_FALSE(window->close());
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(quit.count(), 0);

    // The actions are taken by position, which the menu comparison above has already fixed.
    menu->actions().first()->trigger(); // "Abrir Oravela"
    EXPECT_TRUE(window->isVisible());
    window->showMinimized();
    // Focusing must also bring the window back from its minimised state.
    service->focusWindow();
    EXPECT_FALSE(window->isMinimized());

    menu->actions().last()->trigger(); // "Sair"
    // The same spy still read 0 after the window was closed, so this one signal comes from "Sair".
    // The window and the tray icon must both be gone afterwards.
    EXPECT_EQ(quit.count(), 1);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(service->hasTray());
}
