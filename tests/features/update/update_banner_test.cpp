// The updater as the user meets it, with the development service's release site behind: the banner offers
// the release, shows the download, and hands the checked package to a stand-in update program, but never
// restarts under an open consultation recording or over unsaved work without asking.

#include "core/desktop/desktop_service.h"
#include "core/state/recording_session_flag.h"
#include "core/state/unsaved_work_registry.h"
#include "core/update/update_settings.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "features/update/update_banner.h"
#include "features/update/update_controller_provider.h"
#include "features/update/update_scope.h"

#include "manual_clock.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

using namespace oravela;
using namespace oravela::tests;
using namespace std::chrono_literals;

namespace {

// Remembers the desktop notifications and whether the program was told to end.
class UpdateTestDesktop final : public DesktopService
{
public:
    // Counts quit requests instead of acting on them, so a restart shows up in the tests as quits
    // == 1 while the test process lives on.
    UpdateTestDesktop()
    {
        connect(this, &DesktopService::quitRequested, this, [this] { ++quits; });
    }
    // Keeps the titles in the order they came and drops the body, so a test can compare the whole
    // list, repeats included.
    void showNotification(const QString& title, const QString&) override { titles.append(title); }
    QStringList titles;
    int quits = 0;
};

// Fixture that puts a test clock, a desktop that takes notes and a shell script in a temporary
// folder in place of the real ones. The updater under test still talks over HTTP to the
// development service.
class UpdateBannerTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without a
        // program to hand the package to.
        ASSERT_TRUE(writeStandIn());
        scope().overrideWithValue<AppClock>(appClockProvider, clock);
        scope().overrideWithValue<DesktopService>(desktopServiceProvider, desktop);
        // The base address needs the port of the running service, so it can be built only after
        // the base SetUp. The installed 1.0.53 is lower than the 99.0.0 the service offers, which
        // makes that release an update.
        const UpdateSettings settings { .releaseBase
            = QStringLiteral("http://127.0.0.1:%1/releases/win").arg(service().port()),
            .installedVersion = QStringLiteral("1.0.53"),
            .updateProgram = program(),
            .downloadFolder = m_folder.filePath(QStringLiteral("packages")) };
        // The settings are captured by value because the local ends with SetUp, while the factory
        // may be called later.
        scope().overrideWith(
            updateSettingsProvider, [settings](ProviderScope&) { return std::make_unique<UpdateSettings>(settings); });
    }

    // The stand-in writes the arguments it was given next to itself.
    bool writeStandIn()
    {
        QFile script(program());
        if (!script.open(QIODevice::WriteOnly))
            return false;
        // One argument goes on each line. The list is written under a temporary name and then
        // renamed, so a test polling for the .args file finds it either absent or whole, never
        // half written.
        script.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.args.tmp\" && mv \"$0.args.tmp\" \"$0.args\"\n");
        // Closing writes the buffered text out, and it must come before the script is run: Linux
        // refuses to execute a file still open for writing.
        script.close();
        return script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QString program() const { return m_folder.filePath(QStringLiteral("update-stand-in.sh")); }
    QStringList standInArguments() const
    {
        QFile args(program() + QStringLiteral(".args"));
        if (!args.open(QIODevice::ReadOnly))
            return {};
        // The last line's newline would leave an empty part at the end, which is skipped. An empty
        // argument would vanish the same way.
        return QString::fromUtf8(args.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }
    QStringList expectedArguments() const
    {
        // The controller runs inside the test process, so the process id to wait for is the test's
        // own. The package path is the download folder from SetUp plus the file name of release
        // 99.0.0.
        return { "apply", "--waitPid", QString::number(QCoreApplication::applicationPid()), "--package",
            QDir(m_folder.filePath("packages")).filePath("Oravela-99.0.0-full.nupkg") };
    }

    // The application's area with the updater's layer over it, and the release found by the first check.
    UpdateBanner* showOfferedRelease()
    {
        QWidget* host = show(new QWidget());
        resizeWindow(1100, 700);
        new UpdateScope(host);
        // Both timers must be waiting before time moves, or the 5 s step would pass before they
        // exist. EXPECT is used here because ASSERT needs a function that returns void.
        EXPECT_TRUE(waitUntil([this] { return clock.pendingTimers() == 2; })); // after the first frame
        clock.advance(5s);
        // Built for the offered release, the banner lies over the host, its parent.
        UpdateBanner* banner = nullptr;
        EXPECT_TRUE(waitUntil([host, &banner] {
            banner = host->findChild<UpdateBanner*>(QStringLiteral("updateBanner"));
            return banner && banner->isVisible();
        }));
        return banner;
    }
    // Finds the button by its tooltip and returns null if the banner has none. A hidden button is
    // still found, so callers can check its visibility.
    static QAbstractButton* dismissButton(QWidget* banner)
    {
        for (auto* candidate : banner->findChildren<QAbstractButton*>()) {
            if (candidate->toolTip() == u"Dispensar")
                return candidate;
        }
        return nullptr;
    }
    UpdateController& controller() { return scope().read(updateControllerProvider); }
    RecordingSessionFlag& recording() { return scope().read(recordingSessionOpenProvider); }

    ManualClock clock;
    UpdateTestDesktop desktop;
    QTemporaryDir m_folder;
};

} // namespace

TEST_F(UpdateBannerTest, OffersTheReleaseShowsTheDownloadAndHandsThePackageToTheUpdateProgram)
{
    UpdateBanner* banner = showOfferedRelease();
    EXPECT_TRUE(shows(banner, "A versão 99.0.0 está pronta para instalar."));
    EXPECT_EQ(desktop.titles, QStringList { "Atualização disponível" });
    grabToPng(&window(), "update_banner_offered");

    QStringList progressTexts;
    // Connected before the click, so the first text at 0% is caught as well. The banner is the
    // context object, which ends the connection if the banner is destroyed.
    QObject::connect(&controller(), &Notifier::changed, banner, [&] {
        if (controller().state().stage == UpdateStage::downloading) {
            for (QLabel* label : banner->findChildren<QLabel*>()) {
                // The same text may be collected more than once when the state changes without a
                // new percentage, so the test looks at the first and last entries and not at the
                // whole list.
                if (label->isVisible() && label->text().startsWith(u"Baixando"))
                    progressTexts.append(label->text());
            }
        }
    });
    ASSERT_TRUE(click(banner, "Baixar e instalar"));
    EXPECT_FALSE(button(banner, "Baixar e instalar")); // no second download from the banner
    EXPECT_FALSE(dismissButton(banner)->isVisible());
    ASSERT_TRUE(waitUntil([this] { return desktop.quits == 1; }));
    ASSERT_FALSE(progressTexts.isEmpty());
    EXPECT_EQ(progressTexts.front(), "Baixando… 0%");
    EXPECT_EQ(progressTexts.back(), "Baixando… 100%");
    EXPECT_EQ(desktop.titles, QStringList({ "Atualização disponível", "Atualizando o Oravela" }));
    ASSERT_TRUE(waitUntil([this] { return !standInArguments().isEmpty(); }));
    EXPECT_EQ(standInArguments(), expectedArguments());
    EXPECT_EQ(service().requestsTo("GET", "/releases/win/Oravela-99.0.0-full.nupkg").size(), 1);
}

TEST_F(UpdateBannerTest, TheRestartWaitsForAnOpenRecordingAndItsBannerHidesMeanwhile)
{
    UpdateBanner* banner = showOfferedRelease();
    ASSERT_TRUE(click(banner, "Baixar e instalar"));
    // Opened right after the click, so the package becomes ready with a recording already open.
    // The banner has to hide at once, as the next line checks without waiting.
    recording().setOpen(true);
    EXPECT_FALSE(banner->isVisible());
    ASSERT_TRUE(waitUntil([this] { return controller().state().hold == RestartHold::recording; }));
    EXPECT_EQ(controller().state().stage, UpdateStage::readyToApply);
    // A check while the package waits must not throw it away.
    clock.advance(6h);
    EXPECT_EQ(controller().state().stage, UpdateStage::readyToApply);
    // Holding means both halves stay undone: the program is not told to end and the update program
    // has not been started.
    EXPECT_EQ(desktop.quits, 0);
    EXPECT_FALSE(QFile::exists(program() + ".args"));

    // Closing the recording is enough to let the restart go on; no further click is made.
    recording().setOpen(false);
    ASSERT_TRUE(waitUntil([this] { return desktop.quits == 1; }));
    ASSERT_TRUE(waitUntil([this] { return !standInArguments().isEmpty(); }));
    EXPECT_EQ(standInArguments(), expectedArguments());
}

TEST_F(UpdateBannerTest, PendingSavesAreAskedAboutBeforeTheRestart)
{
    QObject editor;
    // The first callback returns true every time it is asked, so the work still counts as unsaved
    // at the second attempt and the question comes again. The editor lives until the test ends.
    readProvider(unsavedWorkProvider)
        .add(
            &editor, [] { return true; }, [] {});
    UpdateBanner* banner = showOfferedRelease();

    // The answer is queued before the click because the question comes by itself once the package
    // is ready.
    answers().answerNext(confirmDialogKey, false);
    ASSERT_TRUE(click(banner, "Baixar e instalar"));
    ASSERT_TRUE(waitUntil([this] { return controller().state().hold == RestartHold::declined; }));
    // A used-up answer proves that the question was really put, and not that the restart was held
    // for some other reason.
    EXPECT_FALSE(answers().hasPending(confirmDialogKey));
    EXPECT_TRUE(shows(banner, "Salve o que estiver aberto e reinicie quando quiser."));
    EXPECT_EQ(desktop.quits, 0);
    EXPECT_FALSE(QFile::exists(program() + ".args"));
    grabToPng(&window(), "update_banner_declined");

    answers().answerNext(confirmDialogKey, true);
    ASSERT_TRUE(click(banner, "Reiniciar e instalar"));
    ASSERT_TRUE(waitUntil([this] { return desktop.quits == 1; }));
    ASSERT_TRUE(waitUntil([this] { return !standInArguments().isEmpty(); }));
    EXPECT_EQ(standInArguments(), expectedArguments());
}

TEST_F(UpdateBannerTest, DismissedStaysHiddenWhileLaterChecksStillNotify)
{
    UpdateBanner* banner = showOfferedRelease();
    QAbstractButton* dismiss = dismissButton(banner);
    ASSERT_TRUE(dismiss && dismiss->isVisible());
    QTest::mouseClick(dismiss, Qt::LeftButton);
    EXPECT_FALSE(banner->isVisible());
    clock.advance(6h);
    // The second title proves that the later check ran and found the release again. Without this
    // wait the banner would be hidden simply because nothing had happened yet.
    ASSERT_TRUE(waitUntil([this] { return desktop.titles.size() == 2; }));
    EXPECT_EQ(controller().state().stage, UpdateStage::available);
    EXPECT_FALSE(banner->isVisible());
}

// The card floats over the pages like a notice: the laid-out content keeps the whole window while it shows.
TEST_F(UpdateBannerTest, TheBannerFloatsOverTheContentAndTakesNoRoom)
{
    UpdateBanner* banner = showOfferedRelease();
    QWidget* host = banner->parentWidget();
    auto* page = new QWidget(host);
    // The layout is installed on the banner's own parent but is given the page alone, so the
    // banner keeps its own place. With zero margins the page should fill the host exactly.
    auto* layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
    page->show();
    settleLayouts();
    ASSERT_TRUE(page->isVisible());
    EXPECT_EQ(host->contentsMargins(), QMargins());
    EXPECT_EQ(page->geometry(), host->rect());
    EXPECT_TRUE(page->geometry().contains(banner->geometry()));
    // If the host fills the 1100 x 700 window, the card must be lower than 233 pixels and start to
    // the right of x = 366.
    EXPECT_LT(banner->height(), host->height() / 3);
    EXPECT_GT(banner->x(), host->width() / 3) << "a card at the right, not a strip";
    grabToPng(&window(), "update_banner_over_content");

    QTest::mouseClick(dismissButton(banner), Qt::LeftButton);
    settleLayouts();
    EXPECT_FALSE(banner->isVisible());
    EXPECT_EQ(page->geometry(), host->rect());
}
