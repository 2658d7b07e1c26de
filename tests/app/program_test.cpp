// The start-up sequence in this process: installer switches, the window and tray, the root's waiting
// screen while a restore lasts and the login route, and preferences repaired before anything reads them.

#include "app/oravela_app.h"
#include "app/program.h"
#include "app/router_view.h"
#include "core/api/api_config.h"
#include "core/api/cached_secure_storage.h"
#include "core/api/tls_start.h"
#include "core/desktop/desktop_service.h"
#include "core/desktop/installer_hooks.h"
#include "core/device/device_orientation_preference.h"
#include "core/device/screen_capture.h"
#include "core/diagnostics/crash_reporter.h"
#include "core/state/session_end_notifier.h"
#include "core/storage/preferences.h"
#include "core/theme/app_theme.h"
#include "core/time/app_clock.h"
#include "core/update/update_settings.h"
#include "core/widgets/files/safe_file_picker.h"
#include "core/widgets/foundation/app_bootstrap_splash.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/reliable_selection_area.h"
#include "core/widgets/foundation/rendered_icon_store.h"
#include "core/widgets/notices/app_overlay.h"
#include "features/auth/login_screen.h"
#include "features/home/shell_hooks.h"
#include "features/support_tickets/support_ticket_overlay.h"
#include "features/tasks/models/annotation_stroke.h"
#include "features/tasks/origin_highlight.h"
#include "features/tasks/origin_highlight_overlay.h"
#include "features/team_chat/support_ticket_launcher.h"
#include "features/update/force_update_gate.h"
#include "features/update/update_banner.h"

#include "fake_service.h"
#include "held_secure_store.h"
#include "manual_clock.h"
#include "screenshot.h"
#include "wait_for.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QPixmapCache>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace oravela;
using oravela::tests::FakeAnswer;
using oravela::tests::FakeService;
using oravela::tests::grabToPng;
using oravela::tests::HeldSecureStore;
using oravela::tests::ManualClock;
using oravela::tests::waitUntil;

namespace {

// Counts the visible top-level widgets of the whole process, so a window left over from an earlier
// launch counts too.
int visibleWindows()
{
    int count = 0;
    for (const QWidget* widget : QApplication::topLevelWidgets())
        count += widget->isVisible() ? 1 : 0;
    return count;
}

// Preferences in `folder`, no tray, a display with room for the window, the session kept in memory (none stored: the
// restore ends at once).
ProgramOptions optionsIn(const QTemporaryDir& folder)
{
    return ProgramOptions { .dataFolder = folder.path(),
        .trayAvailable = false,
        .availableArea = QRect(0, 0, 1920, 1080),
        .configureScope = [](ProviderScope& scope) {
            // The factory makes a new store for each scope, so one launch hands no session to the
            // next. Tests that need further overrides call this function first and then add their
            // own.
            scope.overrideWith(secureStorageProvider, [](ProviderScope&) {
                return std::make_unique<CachedSecureStorage>(std::make_unique<MemorySecureStore>());
            });
        } };
}

// The bytes are written as they are, so a test can hand over broken JSON. The file is closed when
// `file` goes out of scope, before the caller launches the program. A failed open ends only this
// helper, not the test.
void writePreferences(const QTemporaryDir& folder, const QByteArray& bytes)
{
    QFile file(preferencesFilePath(folder.path()));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

// The switch must be recognised wherever it stands among the arguments, so each one is tried
// alone, in the middle and at the end.
TEST(Program, InstallerSwitchEndsWithZeroBeforeAnything)
{
    QTemporaryDir folder;
    // The broken file serves as a tripwire: a normal launch removes such a file while repairing
    // the preferences, so finding it at the end shows that none of these launches got that far.
    writePreferences(folder, "{broken");
    const QStringList switches = installerHookSwitches();
    for (int i = 0; i < switches.size(); ++i) {
        const QStringList positions[] = {
            { switches[i] },
            { QStringLiteral("--x"), switches[i], QStringLiteral("y") },
            { QStringLiteral("--x"), QStringLiteral("y"), switches[i] },
        };
        for (const QStringList& arguments : positions) {
            SCOPED_TRACE(arguments.join(u' ').toStdString());
            Program::Launch launched = Program::launch(arguments, optionsIn(folder));
            // Exit code 0 without a runtime tells the caller to end the process; a normal start
            // gives -1 and a runtime instead.
            EXPECT_EQ(launched.exitCode, 0);
            EXPECT_FALSE(launched.runtime);
            EXPECT_EQ(visibleWindows(), 0);
            EXPECT_FALSE(ProviderScope::hasCurrent());
        }
    }
    // Not even the preferences were touched.
    EXPECT_TRUE(QFile::exists(preferencesFilePath(folder.path())));
}

// Differences in case, an added value, a bare trailing equals sign and an unknown switch must all
// count as ordinary arguments, so the match may be neither case-blind nor by prefix.
TEST(Program, NearMissesStartNormally)
{
    QTemporaryDir folder;
    for (const char* argument :
        { "--SQUIRREL-FIRSTRUN", "--squirrel-firstrun=1", "--veloapp-install=", "--qualquer" }) {
        SCOPED_TRACE(argument);
        Program::Launch launched = Program::launch({ QString::fromLatin1(argument) }, optionsIn(folder));
        ASSERT_TRUE(launched.runtime);
        EXPECT_EQ(launched.exitCode, -1);
        EXPECT_TRUE(launched.runtime->desktop().window()->isVisible());
    }
    // Each `launched` went out of scope at the end of its turn, and its window has to go with it.
    EXPECT_EQ(visibleWindows(), 0);
}

// Follows one ordinary launch from the repaired preferences to the login page, then checks which
// layers a screen capture takes in and which lie above it.
TEST(Program, ShowsTheLoginRouteWithoutAWaitingScreenWhenTheRestoreEndsAtOnce)
{
    QTemporaryDir folder;
    writePreferences(folder, "{\"theme_mode_v1\": \"dark\""); // cut off: repaired before the theme reads it
    Program::Launch launched = Program::launch({}, optionsIn(folder));
    ASSERT_TRUE(launched.runtime);
    AppRuntime& runtime = *launched.runtime;

    // The closing brace is missing, so the file is dropped whole: the theme comes out light
    // although the text up to the cut says dark.
    EXPECT_FALSE(QFile::exists(preferencesFilePath(folder.path())));
    EXPECT_FALSE(readProvider(appThemeProvider).isDark());
    // Addresses are compared, not values: the scope must hand out the very objects the runtime
    // owns, not second instances.
    EXPECT_EQ(&readProvider(desktopServiceProvider), &runtime.desktop());
    EXPECT_EQ(&readProvider(crashReporterProvider), &runtime.crashReporter());
    EXPECT_TRUE(runtime.crashReporter().isStarted());
    EXPECT_EQ(runtime.crashReporter().options().environment, u"production");

    QWidget* window = runtime.desktop().window();
    // The 1920×1080 area given in optionsIn() leaves room for the full window size; a smaller area
    // could not hold it.
    EXPECT_EQ(window->size(), QSize(1366, 860));
    EXPECT_EQ(window->windowTitle(), u"Oravela");
    OravelaApp* app = runtime.app();
    ASSERT_TRUE(app);
    // The restore ends on the next turn, before a waiting screen is due.
    EXPECT_FALSE(app->overlay()->content());
    // Listened for from the start: the first routed frame may be drawn while the routed content is awaited.
    bool drawn = false;
    QObject::connect(&runtime, &AppRuntime::routedContentDrawn, [&drawn] { drawn = true; });

    ASSERT_TRUE(waitUntil([app] { return app->isShowingRoutedContent(); }));
    // The gate and the pages inside it lie in the selection area of every page.
    auto* selection = qobject_cast<ReliableSelectionArea*>(app->overlay()->content());
    ASSERT_TRUE(selection);
    // A search limited to direct children makes sure that the gate lies immediately inside the
    // selection area, with no other widget between them.
    EXPECT_TRUE(selection->findChild<ForceUpdateGate*>(QString(), Qt::FindDirectChildrenOnly));
    auto* routed = qobject_cast<RouterView*>(app->routedContent());
    ASSERT_TRUE(routed);
    EXPECT_TRUE(qobject_cast<LoginScreen*>(routed->page()));
    ASSERT_TRUE(waitUntil([&drawn] { return drawn; }));
    grabToPng(window, QStringLiteral("root_login_route"));
    // A screen capture photographs the routed pages, the size of the window's content.
    const std::optional<QImage> captured = captureScreen();
    ASSERT_TRUE(captured.has_value());
    // The image is measured in device pixels and the widget in logical ones, hence the division:
    // at a ratio of 2, an image 2732 wide stands for 1366.
    EXPECT_EQ(captured->size() / captured->devicePixelRatio(), app->captureArea()->size());
    // The marks of a task's origin lie over the whole app, outside what a capture photographs.
    auto* highlight = app->findChild<OriginHighlightOverlay*>();
    ASSERT_TRUE(highlight);
    EXPECT_EQ(highlight->parentWidget(), app);
    EXPECT_EQ(highlight->geometry(), app->rect());
    // The highlight is a child of the app but not of the capture area, which is what keeps the
    // marks out of a captured picture.
    EXPECT_FALSE(app->captureArea()->isAncestorOf(highlight));
    // With no marks to draw it lies over nothing; marks asked for show it over the app.
    EXPECT_FALSE(highlight->isVisible());
    // One pen stroke of two points on a 10×10 canvas is enough to count as marks to draw.
    const QJsonArray mark { Stroke { AnnoTool::pen, 0xFF000000, 4.0, { { 1, 1 }, { 2, 2 } }, {} }.toJson() };
    readProvider(originHighlightProvider)
        .set(QJsonObject { { "canvas", QJsonObject { { "w", 10 }, { "h", 10 } } }, { "strokes", mark } });
    // No wait stands between set() and this check, so the overlay has to react within the call
    // itself; the same holds for hiding it below.
    EXPECT_TRUE(highlight->isVisible());
    EXPECT_EQ(highlight->geometry(), app->rect());
    readProvider(originHighlightProvider).set(std::nullopt);
    EXPECT_FALSE(highlight->isVisible());
    EXPECT_TRUE(readProvider(shellHooksProvider).newTask) << "the shell's new-task button is offered";
    // The minimised ticket's bar too, and tickets can be opened.
    auto* ticketBar = app->findChild<SupportTicketOverlay*>();
    ASSERT_TRUE(ticketBar);
    EXPECT_EQ(ticketBar->parentWidget(), app);
    EXPECT_FALSE(app->captureArea()->isAncestorOf(ticketBar));
    EXPECT_TRUE(readProvider(supportTicketLauncherProvider).isAvailable());

    // Ends the run while the test is still going, so that the scope can be seen to leave with it.
    // The pointers taken from the runtime above must not be used after this.
    launched.runtime.reset();
    EXPECT_FALSE(ProviderScope::hasCurrent());
}

// OpenSSL is started on its thread at once only where the service's first requests need it (https); over a plain
// address the login page never loads it (a session's realtime socket begins it).
TEST(Program, BeginsTheTlsStartOnlyWhenTheServiceIsReachedOverHttps)
{
    struct Case
    {
        const char* origin;
        bool begun;
    };
    // The two origins differ only in their scheme, so a different outcome can come from nothing
    // else.
    for (const Case& tested : { Case { "http://127.0.0.1:1", false }, Case { "https://127.0.0.1:1", true } }) {
        SCOPED_TRACE(tested.origin);
        QTemporaryDir folder;
        ProgramOptions options = optionsIn(folder);
        // The old function is copied into the capture before the assignment replaces it. Calling
        // the copy first keeps the in-memory session store; without it the launch would fall back
        // to the store the program uses by default.
        options.configureScope
            = [storage = options.configureScope, origin = QUrl(tested.origin)](ProviderScope& scope) {
                  storage(scope);
                  scope.overrideWith(apiConfigProvider,
                      [origin](ProviderScope&) { return std::make_unique<ApiConfig>(ApiConfig { origin }); });
              };
        Program::Launch launched = Program::launch({}, options);
        ASSERT_TRUE(launched.runtime);
        AppRuntime& runtime = *launched.runtime;
        // Asked right after the launch and again once the login page is drawn: with https the
        // start must have begun already, and with http showing the page must not have set it off.
        EXPECT_EQ(readProvider(tlsStartProvider).hasBegun(), tested.begun);
        bool drawn = false;
        QObject::connect(&runtime, &AppRuntime::routedContentDrawn, [&drawn] { drawn = true; });
        ASSERT_TRUE(waitUntil([&drawn] { return drawn; }));
        ASSERT_TRUE(qobject_cast<LoginScreen*>(qobject_cast<RouterView*>(runtime.app()->routedContent())->page()));
        EXPECT_EQ(readProvider(tlsStartProvider).hasBegun(), tested.begun);
        // Ends the run while `drawn` still exists. It is declared after `launched` and so would be
        // destroyed first, leaving the connected lambda with a dangling reference.
        launched.runtime.reset();
    }
}

// Both runs share one folder, declared outside the loop; that folder is the only thing meant to
// carry the icon from the first run to the second.
TEST(Program, TheIconsARunDrewAreKeptInItsDataFolderForTheNextRun)
{
    QTemporaryDir folder;
    const QColor color(0x5A, 0x7A, 0x9B);
    QImage drawn;
    for (const int run : { 0, 1 }) {
        SCOPED_TRACE(run);
        // The pixmap cache belongs to the process and outlives a run, so without this the second
        // run could be served from memory.
        QPixmapCache::clear();
        Program::Launch launched = Program::launch({}, optionsIn(folder));
        ASSERT_TRUE(launched.runtime);
        const QImage shown = iconPixmap(u"tune", color, 22, 1.5).toImage();
        // The first run is compared with its own picture and passes trivially; the comparison says
        // something only in the second run.
        if (run == 0)
            drawn = shown;
        EXPECT_EQ(shown, drawn);
        launched.runtime.reset();
    }
    // Equal pictures alone would also come from drawing the icon twice. Looking in the folder
    // itself shows that it was kept, under the name, colour and two measures passed to
    // iconPixmap() together with the bytes of its SVG.
    QFile icon(QStringLiteral(":/icons/tune.svg"));
    ASSERT_TRUE(icon.open(QIODevice::ReadOnly));
    const RenderedIconStore kept(folder.filePath(QStringLiteral("rendered-icons")));
    EXPECT_EQ(kept.find({ QStringLiteral("tune"), color.rgba(), 22, 1.5 }, icon.readAll()), drawn);
}

// The card offering a new release is part of what a screen capture photographs (a support ticket shows it), as
// the pages are; only the app-level layers stay out.
TEST(Program, AScreenCaptureShowsTheUpdateCard)
{
    // A local service plays the release feed. It is declared before `launched`, so it is still
    // there for as long as the program may send it requests.
    FakeService releases;
    ASSERT_TRUE(releases.start());
    // These bytes only give the feed a matching digest and size; the test sets up an answer for
    // the feed and none for the package.
    const QByteArray package("package of 99.0.0");
    const QJsonObject asset { { "Type", "Full" }, { "Version", "99.0.0" }, { "FileName", "Oravela-99.0.0-full.nupkg" },
        { "SHA256", QString::fromLatin1(QCryptographicHash::hash(package, QCryptographicHash::Sha256).toHex()) },
        { "Size", package.size() } };
    releases.on(
        "GET", "/releases/win/releases.win.json", FakeAnswer::json(QJsonObject { { "Assets", QJsonArray { asset } } }));
    QTemporaryDir folder;
    // The scope function captures the clock by reference, so it is declared before `launched` and
    // outlives the run.
    ManualClock clock;
    // Installed 1.0.53 against 99.0.0 in the feed makes the release a newer one. The program and
    // download paths lie in the temporary folder, where nothing has been put.
    const UpdateSettings settings { .releaseBase = releases.origin().toString() + QStringLiteral("/releases/win"),
        .installedVersion = QStringLiteral("1.0.53"),
        .updateProgram = folder.filePath(QStringLiteral("missing-update-program")),
        .downloadFolder = folder.filePath(QStringLiteral("packages")) };
    ProgramOptions options = optionsIn(folder);
    options.configureScope = [keepSession = options.configureScope, &clock, settings](ProviderScope& scope) {
        keepSession(scope);
        scope.overrideWithValue<AppClock>(appClockProvider, clock);
        scope.overrideWith(
            updateSettingsProvider, [settings](ProviderScope&) { return std::make_unique<UpdateSettings>(settings); });
    };
    Program::Launch launched = Program::launch({}, options);
    ASSERT_TRUE(launched.runtime);
    OravelaApp* app = launched.runtime->app();
    ASSERT_TRUE(app);
    ASSERT_TRUE(waitUntil([app] { return app->isShowingRoutedContent(); }));

    // The first check comes 5 s after the first frame.
    UpdateBanner* banner = nullptr;
    // Each turn of the wait moves the clock 5 s, so nothing really waits that long. One step would
    // not do: the first frame may not be drawn yet when it is made, and the feed's answer takes
    // turns of the event loop to arrive.
    ASSERT_TRUE(waitUntil([&] {
        clock.advance(std::chrono::seconds(5));
        banner = app->findChild<UpdateBanner*>();
        return banner && banner->isVisible();
    }));
    EXPECT_TRUE(app->captureArea()->isAncestorOf(banner));
    const std::optional<QImage> withCard = captureScreen();
    ASSERT_TRUE(withCard);
    // The card's place is worked out relative to the capture area, because that is the widget the
    // image shows; a position in the window could be off by whatever lies around it.
    const QRect card = QRect(banner->mapTo(app->captureArea(), QPoint(0, 0)), banner->size());
    const qreal ratio = withCard->devicePixelRatio();
    // Logical coordinates become image pixels: at a ratio of 1.5, a card at (100, 40) of 320×80 is
    // cut out at (150, 60) as 480×120.
    const QRect inImage(card.topLeft() * ratio, card.size() * ratio);
    grabToPng(launched.runtime->desktop().window(), QStringLiteral("root_update_card"));
    // Hiding the card is the only change made between the two captures, so a difference inside its
    // rectangle means that the first one showed it.
    banner->hide();
    const std::optional<QImage> without = captureScreen();
    ASSERT_TRUE(without);
    EXPECT_NE(withCard->copy(inImage), without->copy(inImage)) << "the capture shows the card where it lies";
}

// The held store withholds its answer until release(), which stretches the restore for long enough
// to see the waiting screen.
TEST(Program, AWaitingScreenShowsWhileARestoreLasts)
{
    QTemporaryDir folder;
    // Points into the store that the scope owns, so it may be used only while `launched` lives. It
    // is set when the factory runs.
    HeldSecureStore* held = nullptr;
    ProgramOptions options = optionsIn(folder);
    // Replaces the function from optionsIn() instead of wrapping it, since this store takes the
    // place of the in-memory one.
    options.configureScope = [&held](ProviderScope& scope) {
        scope.overrideWith(secureStorageProvider, [&held](ProviderScope&) {
            auto store = std::make_unique<HeldSecureStore>();
            held = store.get();
            return std::make_unique<CachedSecureStorage>(std::move(store));
        });
    };
    Program::Launch launched = Program::launch({}, options);
    ASSERT_TRUE(launched.runtime);
    OravelaApp* app = launched.runtime->app();
    // A set `held` also shows that the storage was built during the launch, not at some later
    // read.
    ASSERT_TRUE(app && held);

    // Waited for rather than checked at once, because the splash comes up only when the restore
    // has lasted a while.
    ASSERT_TRUE(waitUntil([app] { return qobject_cast<AppBootstrapSplash*>(app->overlay()->content()); }));
    EXPECT_FALSE(app->isShowingRoutedContent());
    grabToPng(launched.runtime->desktop().window(), QStringLiteral("root_waiting_screen"));
    // From here the restore can end, and the routed content has to take the splash's place.
    held->release();
    ASSERT_TRUE(waitUntil([app] { return app->isShowingRoutedContent(); }));
    auto* routed = qobject_cast<RouterView*>(app->routedContent());
    ASSERT_TRUE(routed);
    EXPECT_TRUE(qobject_cast<LoginScreen*>(routed->page()));
    // The start-up's early question about the stored session served the restore.
    EXPECT_EQ(held->asked.count(SecureKeys::authToken), 1);
}

TEST(Program, StoredDarkModeAppliesFromTheStart)
{
    QTemporaryDir folder;
    // The same setting as in the cut-off file of the login test, but with its closing brace, so it
    // survives the repair and is applied.
    writePreferences(folder, "{\"theme_mode_v1\": \"dark\"}");
    Program::Launch launched = Program::launch({}, optionsIn(folder));
    ASSERT_TRUE(launched.runtime);
    // Checked straight after launch() with no wait: a theme applied later would let a light first
    // screen through.
    EXPECT_TRUE(readProvider(appThemeProvider).isDark());
    grabToPng(launched.runtime->desktop().window(), QStringLiteral("root_waiting_screen_dark"));
    // The dark run has to be over before the light one is launched below, as both live in this one
    // process.
    launched.runtime.reset();

    // The next tests of this program start from the light theme again.
    QTemporaryDir other;
    Program::Launch light = Program::launch({}, optionsIn(other));
    EXPECT_FALSE(readProvider(appThemeProvider).isDark());
}

TEST(Program, PreparesTheStartUpServicesBeforeTheFirstScreen)
{
    QTemporaryDir folder;
    // Cut off: the orientation preference starts before the repair and never reads the file.
    writePreferences(folder, "{\"lock_compact_display_portrait_v1\": true");
    Program::Launch launched = Program::launch({}, optionsIn(folder));
    ASSERT_TRUE(launched.runtime);
    // The file is gone, so it was found broken and removed during the launch.
    EXPECT_FALSE(QFile::exists(preferencesFilePath(folder.path())));

    const DeviceOrientationPreference& orientation = readProvider(deviceOrientationPreferenceProvider);
    EXPECT_TRUE(orientation.isInitialized());
    // The cut-off text says true, yet the preference is off: nothing was salvaged from the broken
    // file.
    EXPECT_FALSE(orientation.isEnabled());
    // Asks whether the picker exists already. Reading the provider instead could build it on the
    // spot and prove nothing about the launch.
    EXPECT_TRUE(ProviderScope::current().isBuilt(filePickerProvider));
}

// Nothing in a run may have read the recent patients or a draft when the session ends: what earlier runs left
// on this computer goes all the same.
TEST(Program, TheEndOfASessionClearsWhatEarlierRunsLeftOnThisComputer)
{
    // The order matters, because the cases below take their kept keys from the tail: mid(2) leaves
    // the draft and the sidebar setting, mid(3) the sidebar setting alone. The two recent-patient
    // keys carry different numbers, and both have to go in either case.
    const QStringList stored { QStringLiteral("recent_patients_v2:7:3"), QStringLiteral("recent_patients_v2:8:4"),
        QStringLiteral("editor_draft_7:3:note:1"), QStringLiteral("sidebar_collapsed_v1") };
    struct Case
    {
        const char* name;
        SessionEnd end;
        QStringList kept;
    };
    const Case cases[] = {
        { "clinic switch", SessionEnd::clinicSwitched, stored.mid(2) },
        { "sign-out", SessionEnd::signedOut, stored.mid(3) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        // The JSON is whole, unlike in the repair tests, so all four keys reach the program and a
        // missing one was cleared by the session's end.
        writePreferences(folder,
            R"({"recent_patients_v2:7:3": "[]", "recent_patients_v2:8:4": "[]",)"
            R"( "editor_draft_7:3:note:1": "{\"saved_at\": 1, \"payload\": {}}", "sidebar_collapsed_v1": true})");
        Program::Launch launched = Program::launch({}, optionsIn(folder));
        ASSERT_TRUE(launched.runtime);
        // Announced right after the launch, before this test has read any of the stored keys. The
        // checks follow without a wait, so the clearing must be done when announce() returns.
        readProvider(sessionEndProvider).announce(c.end);
        const Preferences& preferences = readProvider(preferencesProvider);
        // Every key is checked in both directions: one that should go must be absent, and one that
        // should stay must still be there, so clearing too much fails as well.
        for (const QString& key : stored)
            EXPECT_EQ(preferences.contains(key), c.kept.contains(key)) << key.toStdString();
    }
}
