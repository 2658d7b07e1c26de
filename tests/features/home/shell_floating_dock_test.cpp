// The floating editors over the signed-in shell: the window moved by its title bar and resized by its
// grips (kept inside the page area and stored), and the clinic switch that closes them, asking first when
// one holds unsaved text.

#include "core/auth/auth_notifier.h"
#include "core/rich_text/delta.h"
#include "core/rich_text/rich_text_controller.h"
#include "core/routing/app_router.h"
#include "core/storage/preferences.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/floating_dock/dock_offset_notifier.h"
#include "core/widgets/floating_dock/dock_size_notifier.h"
#include "core/widgets/floating_dock/floating_dock_drag_handle.h"
#include "core/widgets/floating_dock/floating_editor_dock.h"
#include "core/widgets/floating_dock/floating_editor_dock_controller.h"
#include "core/widgets/rich_text/rich_text_editor.h"
#include "features/auth/choose_clinic_dialog.h"
#include "features/auth/unit_switcher.h"
#include "features/auth/widgets/unit_switcher_menu.h"
#include "features/home/home_shell.h"
#include "features/home/shell_top_bar.h"
#include "features/recording/floating_recording_indicator.h"
#include "features/recording/recording_controller.h"
#include "features/team_chat/team_chat_dock.h"

#include "../recording/recording_bench.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QFrame>
#include <QTest>

using namespace oravela;
using namespace oravela::tests;

namespace {

// The key under which the dock's offset and size are stored. The tests build their own notifiers
// with it over the same preferences, to read back what a drag has stored.
const QString shellDockId = QStringLiteral("floating-editor");

// One left-button drag of `handle` by `by`, pressed at its middle.
void dragHandle(QWidget* handle, QPoint by)
{
    // The whole distance arrives in one move, so a drag of 5000 px meets the limits in a single
    // step and not gradually.
    const QPoint from = handle->rect().center();
    QTest::mousePress(handle, Qt::LeftButton, {}, from);
    QTest::mouseMove(handle, from + by);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, handle->mapFromGlobal(handle->mapToGlobal(from + by)));
}

// Dialogs are answered by script: the answer is queued under the dialog's key before the step that
// opens it, and the test then waits until nothing is pending under that key, which tells that the
// dialog has asked and taken it.
class ShellFloatingDockTest : public ScreenTest
{
protected:
    // Leaves the shell on the dashboard, in a window wide enough for editors to float and be
    // dragged (at 1000 px they are fixed in place). The login's clinic question is answered with
    // no choice, so the session keeps its clinic. The layouts are settled last, so geometry read
    // after this call is final.
    HomeShell* showShell()
    {
        if (session().askClinicOnLogin())
            answers().answerNext(ChooseClinicDialog::dialogKey, std::nullopt); // the login's clinic question
        scope().read(appRouterProvider).go(QStringLiteral("/dashboard"));
        HomeShell* shell = show(new HomeShell);
        resizeWindow(1800, 1000);
        EXPECT_TRUE(waitUntil([this] { return !answers().hasPending(ChooseClinicDialog::dialogKey); }));
        settleLayouts();
        return shell;
    }

    FloatingEditorDockController& editors() { return scope().read(floatingEditorDockProvider); }

    // Opens one editor and returns its id, the handle for its window, its grips and its session.
    // `unsaved` alone decides what the dock hears about unsaved text; the note's content plays no
    // part. The controller is a child of the shell and so outlives the editor that a clinic switch
    // closes.
    QString openNote(HomeShell* shell, bool unsaved)
    {
        auto* note = new RichTextController(Delta().insert(QStringLiteral("Paciente relata melhora.\n")), shell);
        const QString id = editors().open([note](const QString&) { return new RichTextEditor(note, {}); },
            QStringLiteral("Evolução"), { .hasUnsavedText = [unsaved] { return unsaved; } });
        settleLayouts();
        return id;
    }

    // In the coordinates of the window's parent, not of the screen, so a top left of (12, 12)
    // reads directly as the margin kept from the edges.
    QRect windowRect(HomeShell* shell, const QString& id)
    {
        return shell->findChild<FloatingEditorDock*>(QStringLiteral("shellFloatingDock"))->windowOf(id)->geometry();
    }

    // Picks whichever clinic is not the current one: 2 when the session is on 1, otherwise 1, so
    // repeated calls keep asking for a real change. It returns once the clinic dialog has taken
    // its answer, which is before any question about open work is settled and before the switch
    // has reached the service; callers wait for those themselves.
    void chooseOtherClinic(HomeShell* shell)
    {
        const int current = session().user()->value(u"current_tenant_id").toInt();
        answers().answerNext(ChooseClinicDialog::dialogKey, QVariant(QString::number(current == 1 ? 2 : 1)));
        UnitSwitcher* switcher = shell->findChild<ShellTopBar*>(QStringLiteral("shellTopBar"))
                                     ->findChild<UnitSwitcher*>(QStringLiteral("topBarUnitSwitcher"));
        // A menu still open from an earlier call is used as it is.
        if (!visibleDialog<UnitSwitcherMenu>())
            switcher->click();
        ASSERT_NE(visibleDialog<UnitSwitcherMenu>(), nullptr);
        ASSERT_TRUE(click(visibleDialog<UnitSwitcherMenu>(), QStringLiteral("Trocar de clínica")));
        ASSERT_TRUE(waitUntil([this] { return !answers().hasPending(ChooseClinicDialog::dialogKey); }));
    }
};

} // namespace

// One continuous sequence: each drag starts from the geometry the previous one left, so the steps
// can't be reordered.
TEST_F(ShellFloatingDockTest, TitleBarAndGripsMoveAndResizeWithinThePageAndAreStored)
{
    HomeShell* shell = showShell();
    const QString id = openNote(shell, false);
    FloatingEditorDock* dock = shell->findChild<FloatingEditorDock*>(QStringLiteral("shellFloatingDock"));
    ASSERT_TRUE(dock->isVisible());
    ASSERT_TRUE(dock->topGripOf(id)->isVisible());
    grabToPng(&window(), QStringLiteral("shell_floating_editor"));

    // The window starts as tall as the page; shrinking it from the corner keeps its bottom-right corner.
    const QRect start = windowRect(shell, id);
    dragHandle(dock->cornerGripOf(id), QPoint(300, 200));
    const QRect shrunk = windowRect(shell, id);
    EXPECT_EQ(shrunk.size(), start.size() - QSize(300, 200));
    EXPECT_EQ(shrunk.bottomRight(), start.bottomRight());

    dragHandle(dock->titleBarOf(id), QPoint(-60, -40));
    EXPECT_EQ(windowRect(shell, id), shrunk.translated(-60, -40));
    Preferences& preferences = scope().read(preferencesProvider);
    // The offset counts from the bottom-right resting place towards the top left, so a drag by
    // (-60, -40) is stored as (60, 40).
    EXPECT_EQ(DockOffsetNotifier(preferences, shellDockId).offset(), QPointF(60, 40));

    // Never out of the page: the far corner stops 12 px from the page's edges.
    dragHandle(dock->titleBarOf(id), QPoint(-5000, -5000));
    EXPECT_EQ(windowRect(shell, id).topLeft(), QPoint(12, 12));
    dragHandle(dock->titleBarOf(id), QPoint(5000, 5000));
    // Bottom right is the resting place itself: dragged far past it, the window lands exactly
    // where it stood before the first move, with no offset left.
    EXPECT_EQ(windowRect(shell, id), shrunk);

    // Pulling the left and top grips inwards stops at the smallest size, 420 by 320, and that
    // limited size is what gets stored, not the 5000 px asked for.
    dragHandle(dock->leftGripOf(id), QPoint(5000, 0));
    dragHandle(dock->topGripOf(id), QPoint(0, 5000));
    EXPECT_EQ(windowRect(shell, id).size(), QSize(420, 320));
    EXPECT_EQ(DockSizeNotifier(preferences, shellDockId).size(), QSizeF(420, 320));
    // Growing is limited by the page: the corner stops at the 12 px margin while the bottom-right
    // corner stays put.
    dragHandle(dock->cornerGripOf(id), QPoint(-5000, -5000));
    EXPECT_EQ(windowRect(shell, id).topLeft(), QPoint(12, 12));
    EXPECT_EQ(windowRect(shell, id).bottomRight(), start.bottomRight());

    // A narrow page shows the window across the page, fixed in place.
    resizeWindow(1000, 900);
    settleLayouts();
    const QRect narrow = windowRect(shell, id);
    EXPECT_FALSE(dock->topGripOf(id)->isVisible());
    dragHandle(dock->titleBarOf(id), QPoint(-60, -40));
    EXPECT_EQ(windowRect(shell, id), narrow);
}

// `close` is the answer to the confirmation, or empty when no question is expected and none is
// queued. `switches` is the expected number of switch requests and also of reloads of the user;
// with 0 the editor must still be open.
TEST_F(ShellFloatingDockTest, ClinicSwitchClosesFloatingEditorsAskingWhenTextIsUnsaved)
{
    HomeShell* shell = showShell();
    const struct
    {
        const char* name;
        bool unsaved;
        std::optional<bool> close;
        size_t switches;
    } cases[] = {
        { "nothing unsaved: no question", false, std::nullopt, 1 },
        { "unsaved, kept", true, false, 0 },
        { "unsaved, closed", true, true, 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The "kept" case leaves its editor open; without this the next case would start with two.
        editors().clear();
        const QString id = openNote(shell, c.unsaved);
        service().clearRequests();
        if (c.close)
            answers().answerNext(confirmDialogKey, *c.close);
        chooseOtherClinic(shell);
        ASSERT_TRUE(waitUntil([this] { return !answers().hasPending(confirmDialogKey); }));
        // A switch is followed by a reload of the user. Waiting for it lets the session settle
        // before the next case reads the current clinic from it.
        waitUntil(
            [&] { return !session().isLoading() && service().requestsTo("GET", "/v1/auth/me").size() == c.switches; });
        size_t switched = 0;
        for (const auto& request : service().requests())
            switched += request.path.endsWith(u"/switch") ? 1 : 0;
        EXPECT_EQ(switched, c.switches);
        EXPECT_EQ(editors().session(id) != nullptr, c.switches == 0);
    }
}

namespace {

class ShellRecordingSwitchTest : public ShellFloatingDockTest
{
protected:
    void SetUp() override
    {
        // The bench goes into the scope ahead of the base set-up, and so before a test first reads
        // the recording from it.
        bench.install(scope());
        ShellFloatingDockTest::SetUp();
    }

    RecordingBench bench;
};

} // namespace

TEST_F(ShellRecordingSwitchTest, AClinicSwitchDuringARecordingAsksAndFinishesItFirst)
{
    HomeShell* shell = showShell();
    RecordingController& recording = scope().read(recordingProvider);
    waitForTask(recording.start({}, QStringLiteral("1"), QStringLiteral("Ana Souza")));
    // The bench's clock moves by hand, so the recording gets 40 seconds long without the test
    // waiting.
    bench.clock.advance(std::chrono::seconds(40));
    for (const QSize size : { QSize(1366, 768), QSize(1024, 700) }) {
        resizeWindow(size.width(), size.height());
        settleLayouts();
        grabToPng(&window(), QStringLiteral("shell_recording_%1").arg(size.width()));
    }
    // The order matters: the refused switch must leave the recording active, because the second
    // case finishes that same recording.
    const struct
    {
        const char* name;
        bool finish;
    } cases[] = { { "stays with the recording", false }, { "finishes it and switches", true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        service().clearRequests();
        answers().answerNext(confirmDialogKey, c.finish);
        chooseOtherClinic(shell);
        ASSERT_TRUE(waitUntil([this] { return !answers().hasPending(confirmDialogKey); }));
        // Only an accepted switch reloads the user; after a refusal there is no request to wait
        // for.
        if (c.finish) {
            ASSERT_TRUE(waitUntil([this] { return service().requestsTo("GET", "/v1/auth/me").size() == 1; }));
        }
        EXPECT_EQ(recording.isActive(), !c.finish);
        size_t finalized = 0;
        size_t switched = 0;
        for (const auto& request : service().requests()) {
            finalized += request.path.endsWith(u"/finalize") ? 1 : 0;
            switched += request.path.endsWith(u"/switch") ? 1 : 0;
        }
        EXPECT_EQ(finalized, c.finish ? 1u : 0u);
        EXPECT_EQ(switched, c.finish ? 1u : 0u);
    }
}

// The recording's panel lies over the shell's page, above the docks beside it, for a recording started in the shell
// and for one already running when a shell is made.
TEST_F(ShellRecordingSwitchTest, TheRecordingsPanelShowsOverThePage)
{
    RecordingController& recording = scope().read(recordingProvider);
    // The first round leaves its recording running, and that is what the second round's new shell
    // finds.
    for (const bool running : { false, true }) {
        SCOPED_TRACE(running ? "running when the shell is made" : "started in the shell");
        HomeShell* shell = showShell();
        if (!running)
            waitForTask(recording.start({}, QStringLiteral("1"), QStringLiteral("Ana Souza")));
        FloatingRecordingIndicator* panel = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            panel = shell->findChild<FloatingRecordingIndicator*>();
            return panel && panel->isVisible();
        }));
        settleLayouts();
        const QRect page = shell->findChild<QWidget*>(QStringLiteral("shellPageColumn"))->geometry();
        EXPECT_TRUE(page.contains(panel->geometry()));
        // Qt keeps sibling widgets in stacking order, the last child on top, so a higher index
        // means drawn above.
        const QObjectList siblings = panel->parentWidget()->children();
        EXPECT_GT(siblings.indexOf(panel), siblings.indexOf(shell->findChild<TeamChatDock*>()));
        EXPECT_GT(siblings.indexOf(panel), siblings.indexOf(shell->findChild<FloatingEditorDock*>()));
    }
}
