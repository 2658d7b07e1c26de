#include "core/routing/app_router.h"
#include "core/state/recording_session_snapshot.h"
#include "core/time/app_clock.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/floating_dock/floating_editor_dock_controller.h"
#include "features/recording/floating_recording_indicator.h"
#include "features/recording/mic_test_dialog.h"
#include "features/recording/models/recording_time.h"
#include "features/recording/recording_button.h"
#include "features/recording/recording_controller.h"
#include "features/recording/recording_session_guard.h"
#include "features/recording/widgets/silence_question.h"

#include "keyboard_focus.h"
#include "manual_clock.h"
#include "recording_bench.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "stand_in_audio_capture.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <gtest/gtest.h>

namespace oravela::tests {

namespace {

// The sizes set up here are the base of the geometry checks below: a window of 1366 by 768 with
// the panel placed in the same rectangle. A change to either moves the expected corner in several
// tests.
class FloatingRecordingIndicatorTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        // The overrides go in before the base SetUp and session(), so nothing can have read the
        // real capture, clock or chime by then.
        bench.install(scope());
        ScreenTest::SetUp();
        session();
        resizeWindow(1366, 768);
        page = show(new QWidget);
        indicator = new FloatingRecordingIndicator(page);
        indicator->placeIn(QRect(0, 0, 1366, 768));
    }

    RecordingController& controller() { return readProvider(recordingProvider); }
    // Waits for the start to finish, so callers can check the panel straight after. The "1" is the
    // id that the navigation tests expect back in consultationLocation.
    void startRecording() { waitForTask(controller().start({}, QStringLiteral("1"), QStringLiteral("Ana Souza"))); }
    // The panel's round buttons say what they do in their tooltips.
    bool press(const QString& tooltip)
    {
        // A hidden button counts as absent, so false means "not offered", which the interrupted
        // recording test relies on. True only says the click was sent: callers still wait for its
        // effect.
        for (auto* candidate : indicator->findChildren<QAbstractButton*>()) {
            if (candidate->toolTip() == tooltip && candidate->isVisible()) {
                QTest::mouseClick(candidate, Qt::LeftButton);
                return true;
            }
        }
        return false;
    }
    // Valid only after a recording has begun, because the panel has no child widgets before that.
    QString label() const { return findNamed<QLabel>(indicator, "recordingIndicatorLabel")->text(); }
    QString clockText() const { return findNamed<QLabel>(indicator, "recordingIndicatorClock")->text(); }

    // Declared before the two references below, which bind to its members as the fixture is
    // constructed.
    RecordingBench bench;
    StandInMicrophone& microphone = bench.microphone;
    ManualClock& clock = bench.clock;
    QWidget* page = nullptr;
    FloatingRecordingIndicator* indicator = nullptr;
};

} // namespace

TEST(RecordingTime, ClockTextsAndTheWayBack)
{
    EXPECT_EQ(recordingClockText(7), QStringLiteral("00:07"));
    // Minutes do not roll over into hours: 4503 seconds read as 75:03, and from 100 minutes on the
    // text grows to three digits.
    EXPECT_EQ(recordingClockText(75 * 60 + 3), QStringLiteral("75:03"));
    EXPECT_EQ(recordingClockText(125 * 60 + 7), QStringLiteral("125:07"));
    // The id is one path segment, whatever it holds.
    EXPECT_EQ(consultationLocation(QStringLiteral("7/../x")),
        QStringLiteral("/pacientes/7%2F..%2Fx/prontuario?tab=historico"));
}

TEST_F(FloatingRecordingIndicatorTest, FollowsTheRecordingFromStartToStop)
{
    EXPECT_FALSE(indicator->isVisible());
    EXPECT_TRUE(indicator->findChildren<QWidget*>().isEmpty()) << "its parts were made before any recording";
    startRecording();
    // 65 seconds on the test's clock give exactly 01:05, with no real waiting.
    clock.advance(std::chrono::seconds(65));
    ASSERT_TRUE(indicator->isVisible());
    EXPECT_EQ(label(), QStringLiteral("Gravando"));
    EXPECT_EQ(clockText(), QStringLiteral("01:05"));
    grabToPng(&window(), "recording_indicator_recording");

    ASSERT_TRUE(press("Pausar gravação"));
    // The click only asks for the pause; the label is read once the controller reports it.
    ASSERT_TRUE(waitUntil([&] { return controller().isPaused(); }));
    EXPECT_EQ(label(), QStringLiteral("Gravação pausada"));
    EXPECT_TRUE(shows(indicator,
        "Gravação pausada: o que for falado agora não entra no resumo. Se ninguém retomar em "
        "meia hora, finalizo sozinha."));
    // The panel does not learn its area from the window, so the resize and placeIn go together.
    resizeWindow(1024, 700);
    indicator->placeIn(QRect(0, 0, 1024, 700));
    grabToPng(&window(), "recording_indicator_paused_1024");
    EXPECT_EQ(findNamed<QPushButton>(indicator, "recordingIndicatorAction")->property("variant").toString(), u"tonal");
    ASSERT_TRUE(click(indicator, "Retomar gravação"));
    ASSERT_TRUE(waitUntil([&] { return controller().isRecording(); }));

    // While it is saved the panel is the spinner and its label only: nothing there to press or read.
    QStringList savingLooks;
    // Saving passes between two waits of this test, so its look is recorded at the change
    // notifications and compared after the recording has ended.
    QObject::connect(&controller(), &Notifier::changed, indicator, [&] {
        // Leaves only the busy changes outside recording, which after the stop are the saving
        // ones.
        if (!controller().isBusy() || controller().isRecording())
            return;
        QStringList shown;
        // isVisibleTo asks whether a part would show inside the panel, so the answer does not
        // depend on the panel or the window being on screen at that moment.
        for (const char* part : { "recordingIndicatorClock", "recordingIndicatorMessage", "recordingIndicatorAction" })
            if (findNamed<QWidget>(indicator, part)->isVisibleTo(indicator))
                shown << QString::fromLatin1(part);
        for (auto* button : indicator->findChildren<QAbstractButton*>())
            if (button->isVisibleTo(indicator))
                shown << button->toolTip();
        // With no part or button showing, the join is empty and the entry ends right after the
        // bar, as the comparison below expects.
        savingLooks << label() + u" | " + shown.join(u", ");
    });
    clock.advance(std::chrono::seconds(10));
    ASSERT_TRUE(press("Parar gravação"));
    ASSERT_TRUE(waitUntil([&] { return !controller().isActive(); }));
    // Without this the loop would pass on an empty list, having checked nothing.
    ASSERT_FALSE(savingLooks.isEmpty());
    for (const QString& look : savingLooks)
        EXPECT_EQ(look, u"Salvando gravação… | ");
    // The notice has its own wait, since an inactive recording does not prove that the notice is
    // already up.
    EXPECT_TRUE(
        waitUntil([&] { return notices().contains("Gravação finalizada. Use a IA no prontuário, aba Gravações."); }));
    EXPECT_FALSE(indicator->isVisible());
}

TEST_F(FloatingRecordingIndicatorTest, ThePanelMovesUpOffThePagesButtonsBelowIt)
{
    // A form's buttons along the bottom of the page, where the panel would sit.
    auto* save = new QPushButton(QStringLiteral("Salvar orçamento"), page);
    // Covers x 1000 to 1299 and y 690 to 749. The panel's usual corner ends at x 1298 and y 751,
    // so the two would overlap.
    save->setGeometry(1000, 690, 300, 60);
    save->show();
    indicator->setSurface(page);
    startRecording();
    ASSERT_TRUE(indicator->isVisible());
    ASSERT_TRUE(waitUntil([&] { return !indicator->geometry().intersects(save->geometry()); }));
    // Not intersecting could also mean a move sideways; this pins the direction as upwards.
    EXPECT_LT(indicator->geometry().bottom(), save->geometry().top());
    grabToPng(&window(), "recording_indicator_over_buttons");
    // Once the buttons go, it takes its corner again.
    save->hide();
    // In its corner the panel's bottom is 751, while lifted it lies under 690, so 700 tells the
    // two positions apart.
    ASSERT_TRUE(waitUntil([&] { return indicator->geometry().bottom() > 700; }));
    ASSERT_TRUE(press("Parar gravação"));
    ASSERT_TRUE(waitUntil([&] { return !controller().isActive(); }));
}

// Dragged, the panel follows the pointer but keeps within reach; its time goes back to the consultation like its
// label; the pill of the conversion that follows sits in its own corner whatever the panel's drag was.
TEST_F(FloatingRecordingIndicatorTest, TheDraggedPanelStaysInReachAndTheConversionPillKeepsItsCorner)
{
    startRecording();
    ASSERT_TRUE(indicator->isVisible());
    // QRect's right() is the last pixel inside, hence the extra 1: a gap of 67 px gives 1298, and
    // a gap of 16 px below gives 751.
    EXPECT_EQ(indicator->geometry().right(), 1366 - 67 - 1);
    EXPECT_EQ(indicator->geometry().bottom(), 768 - 16 - 1);
    auto* time = findNamed<QLabel>(indicator, "recordingIndicatorClock");
    // The drag begins over the clock label but in the panel's own coordinates, because the mouse
    // events are sent to the panel itself.
    const QPoint from = indicator->mapFromGlobal(time->mapToGlobal(time->rect().center()));
    QTest::mousePress(indicator, Qt::LeftButton, {}, from);
    // The panel moves by the pointer's distance from the press, 200 left and 100 up, so its right
    // edge goes from 1298 to 1098 and its bottom from 751 to 651.
    QTest::mouseMove(indicator, from + QPoint(-200, -100));
    EXPECT_EQ(indicator->geometry().right(), 1366 - 67 - 1 - 200);
    EXPECT_EQ(indicator->geometry().bottom(), 768 - 16 - 1 - 100);
    // The panel has moved since the press, so the far point is mapped again from the screen into
    // its present coordinates. The release does the same, as this move shifts the panel once more.
    QTest::mouseMove(indicator, indicator->mapFromGlobal(QPoint(-5000, -5000)));
    QTest::mouseRelease(indicator, Qt::LeftButton, {}, indicator->mapFromGlobal(QPoint(-5000, -5000)));
    EXPECT_EQ(indicator->geometry().right() + 1, 220) << "its right edge stops 220 px from the left";
    EXPECT_EQ(indicator->geometry().bottom() + 1, 120) << "its bottom edge stops 120 px from the top";
    EXPECT_EQ(time->toolTip(), QStringLiteral("Voltar para a consulta"));
    // A plain click after the drag must still navigate, so the finished drag may not swallow it.
    QTest::mouseClick(time, Qt::LeftButton);
    EXPECT_EQ(readProvider(appRouterProvider).current().location(), consultationLocation(QStringLiteral("1")));
    grabToPng(&window(), "recording_indicator_dragged");

    ASSERT_TRUE(press("Parar gravação"));
    ASSERT_TRUE(waitUntil([&] { return !controller().isActive(); }));
    // Starts the conversion watch directly on the same panel, which was last left at 220 and 120.
    // The corner checks below would fail if that drag carried over to the pill.
    controller().watchConversion(QStringLiteral("1"), QStringLiteral("5906"));
    ASSERT_TRUE(waitUntil([&] { return indicator->isVisible(); }));
    EXPECT_EQ(label(), QStringLiteral("Convertendo gravação…"));
    EXPECT_EQ(indicator->geometry().right(), 1366 - 67 - 1);
    EXPECT_EQ(indicator->geometry().bottom(), 768 - 16 - 1);
    grabToPng(&window(), "recording_indicator_converting");
}

// Without a mouse: Tab reaches the panel (the way back to the consultation, shown by its focus ring) and then its
// buttons.
TEST_F(FloatingRecordingIndicatorTest, TheKeyboardReachesTheWayBackAndTheButtons)
{
    startRecording();
    ASSERT_TRUE(indicator->isVisible());
    QList<QWidget*> stops = tabStops(&window());
    QStringList names;
    for (QWidget* stop : stops)
        names << describe(stop);
    // Tab goes round: read the round from the panel on.
    const qsizetype panel = stops.indexOf(indicator);
    // indexOf gives -1 when the panel is no tab stop, and the rotation below would then begin
    // before the list.
    ASSERT_GE(panel, 0) << names.join(u", ").toStdString();
    // With the panel at index 1, [other, panel, pause, stop] becomes [panel, pause, stop, other],
    // so the buttons stand at 1 and 2 wherever the round began.
    std::rotate(stops.begin(), stops.begin() + panel, stops.end());
    ASSERT_GE(stops.size(), 3) << names.join(u", ").toStdString();
    EXPECT_EQ(stops.at(1)->toolTip(), QStringLiteral("Pausar gravação"));
    EXPECT_EQ(stops.at(2)->toolTip(), QStringLiteral("Parar gravação"));
    EXPECT_TRUE(showsFocus(indicator));
    grabToPng(&window(), "recording_indicator_keyboard_focus");
    // Return on the focused panel does what a click on its time does.
    QTest::keyClick(indicator, Qt::Key_Return);
    EXPECT_EQ(readProvider(appRouterProvider).current().location(), consultationLocation(QStringLiteral("1")));

    ASSERT_TRUE(press("Parar gravação"));
    ASSERT_TRUE(waitUntil([&] { return !controller().isActive(); }));
    // With nothing recorded the panel must leave the tab order too.
    EXPECT_EQ(indicator->focusPolicy(), Qt::NoFocus);
}

TEST_F(FloatingRecordingIndicatorTest, SilenceAsksAndTheQuestionGoesWhenAVoiceComesBack)
{
    startRecording();
    // Ten silent minutes bring up the question. The clock moves before the reading, so the last
    // -60 arrives with the full ten minutes gone.
    for (int minute = 1; minute <= 10; ++minute) {
        clock.advance(std::chrono::seconds(60));
        microphone.current->feed(-60);
    }
    // No voice has been heard since the start, so the microphone is suspected. After a voice, the
    // same silence is put down to the room, as the second round shows.
    EXPECT_EQ(label(), QStringLiteral("Microfone sem som"));
    auto* question = visibleDialog<SilenceQuestion>();
    ASSERT_TRUE(question);
    EXPECT_TRUE(shows(question, "O microfone não está captando som"));
    EXPECT_TRUE(shows(question,
        "Nenhuma voz foi captada desde o início da gravação. Se a consulta está acontecendo, "
        "encerre, troque o microfone em Testar microfone e grave de novo. Se ninguém "
        "responder, encerro e salvo em 05:00."));
    grabToPng(&window(), "recording_silence_indicator");
    grabToPng(question, "recording_silence_question");

    // A single loud reading withdraws the question without an answer, and from here the silence is
    // counted afresh.
    microphone.current->feed(-20);
    EXPECT_TRUE(waitUntil([&] { return !visibleDialog<SilenceQuestion>(); }));
    EXPECT_EQ(label(), QStringLiteral("Gravando"));

    // The next silence asks again, now about a room where someone spoke.
    for (int minute = 1; minute <= 10; ++minute) {
        clock.advance(std::chrono::seconds(60));
        microphone.current->feed(-60);
    }
    EXPECT_EQ(label(), QStringLiteral("Sem som na sala"));
    ASSERT_TRUE(waitUntil([&] { return visibleDialog<SilenceQuestion>() != nullptr; }));
    EXPECT_TRUE(shows(visibleDialog<SilenceQuestion>(), "Ainda está gravando?"));
}

// A recording restored after the interface was rebuilt, whose microphone would not start again, says so and
// goes on in the same recording when asked.
TEST_F(FloatingRecordingIndicatorTest, ARestoredRecordingWithoutItsMicrophoneIsInterruptedUntilResumed)
{
    // The saved session must be in the store before restoreAfterReload reads it. Its 200 seconds
    // come back as 03:20 on the clock.
    readProvider(recordingSessionStoreProvider)
        .save({ QStringLiteral("5901"), QStringLiteral("1"), QStringLiteral("Ana"), 200, QStringLiteral("f1"), false });
    // Makes the restart of the capture fail, which is what leaves the restored recording
    // interrupted.
    microphone.failStartWith = QStringLiteral("Sem microfone");
    waitForTask(controller().restoreAfterReload());
    ASSERT_TRUE(controller().isInterrupted());
    ASSERT_TRUE(indicator->isVisible());
    EXPECT_EQ(label(), QStringLiteral("Gravação interrompida"));
    EXPECT_EQ(clockText(), QStringLiteral("03:20"));
    EXPECT_TRUE(shows(
        indicator, "A página atualizou. O áudio já enviado está salvo; retome para continuar na mesma gravação."));
    EXPECT_FALSE(press("Pausar gravação")) << "nothing runs to pause";
    // Cleared before the click, or resuming would meet the same failure.
    microphone.failStartWith.clear();
    ASSERT_TRUE(click(indicator, "Continuar gravando"));
    ASSERT_TRUE(waitUntil([&] { return controller().isRecording(); }));
    EXPECT_EQ(controller().sessionId(), QStringLiteral("5901")) << "the same recording goes on";
    EXPECT_EQ(label(), QStringLiteral("Gravando"));
    ASSERT_TRUE(press("Parar gravação"));
    ASSERT_TRUE(waitUntil([&] { return !controller().isActive(); }));
}

// Minimised editors keep their pills along the bottom: the panel stands above them while any is there.
TEST_F(FloatingRecordingIndicatorTest, MinimisedEditorsLiftThePanelAboveTheirPills)
{
    FloatingEditorDockController& dock = readProvider(floatingEditorDockProvider);
    const auto editor = [](const QString&) { return new QWidget; };
    // Both editors are minimised before the recording starts, so the panel must allow for the
    // pills at its first placement.
    dock.open(editor, QStringLiteral("Evolução"), { .minimized = true });
    dock.open(editor, QStringLiteral("Receita"), { .minimized = true });
    startRecording();
    ASSERT_TRUE(indicator->isVisible());
    // The gap below is 56 px in place of 16, so the bottom is 711 rather than 751.
    EXPECT_EQ(indicator->geometry().bottom(), 768 - 56 - 1);
    dock.clear();
    // Read without a wait: the panel has to follow the dock's change at once.
    EXPECT_EQ(indicator->geometry().bottom(), 768 - 16 - 1);
    ASSERT_TRUE(press("Parar gravação"));
    ASSERT_TRUE(waitUntil([&] { return !controller().isActive(); }));
}

TEST_F(FloatingRecordingIndicatorTest, LeavingTheSessionFinishesTheRecordingOnlyAfterAsking)
{
    // confirm is the answer given to the dialog; leaves is whether the caller may go on, which
    // also means the recording has ended.
    struct Case
    {
        const char* name;
        bool confirm;
        bool leaves;
    };
    for (const Case& c : { Case { "stays", false, false }, Case { "finishes and leaves", true, true } }) {
        SCOPED_TRACE(c.name);
        // The refusal in the first case keeps the recording running and the second case goes on
        // with it, so the order of the cases matters.
        if (!controller().isActive())
            startRecording();
        clock.advance(std::chrono::seconds(30));
        // Queued before the call, which asks its question while it is being awaited.
        answers().answerNext(confirmDialogKey, c.confirm);
        EXPECT_EQ(waitForTask(finishRecordingBeforeLeaving(page)), c.leaves);
        EXPECT_EQ(controller().isActive(), !c.leaves);
    }
    // One upload request over both cases: the refusal did not finish the recording, and the
    // confirmation finished it once.
    EXPECT_EQ(service().requestsTo("POST", "/v1/files/upload-url").size(), 1u);
}

TEST_F(FloatingRecordingIndicatorTest, TheComposerButtonFollowsWhoIsRecorded)
{
    auto* mine = new RecordingButton(QStringLiteral("1"), QStringLiteral("Ana Souza"), page);
    auto* other = new RecordingButton(QStringLiteral("2"), QString(), page);
    // A widget holds one layout, so a new one is made only when the page has none; its constructor
    // installs it on the page.
    page->layout() ? void() : void(new QVBoxLayout(page));
    page->layout()->addWidget(mine);
    page->layout()->addWidget(other);
    EXPECT_EQ(mine->text(), QStringLiteral("Gravar com IA"));
    // While the note beside it is saved no recording starts.
    mine->setStartBlocked(true);
    EXPECT_FALSE(mine->isEnabled());
    mine->setStartBlocked(false);
    // Whenever the recorder is starting or stopping, the button turns a spinner and cannot be pressed.
    int spunWhileBusy = 0;
    int idleWithSpinner = 0;
    QObject::connect(&controller(), &Notifier::changed, mine, [&] {
        // The increment stands last, so it counts only changes where the button is busy, spinning
        // and disabled together, and the picture is taken at the first of them.
        if (controller().isBusy() && mine->showsSpinner() && !mine->isEnabled() && ++spunWhileBusy == 1)
            grabToPng(mine, QStringLiteral("recording_button_starting"));
        if (!controller().isBusy() && mine->showsSpinner())
            ++idleWithSpinner;
    });
    // The click leads through the microphone test before recording, so its answer is queued ahead
    // of it.
    answers().answerNext(QString::fromLatin1(MicTestDialog::dialogKey), QVariant(QVariantList {}));
    QTest::mouseClick(mine, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return controller().isRecording(); }));
    EXPECT_GT(spunWhileBusy, 0);
    EXPECT_EQ(idleWithSpinner, 0);
    EXPECT_FALSE(mine->showsSpinner());
    clock.advance(std::chrono::seconds(3));
    EXPECT_EQ(mine->text(), QStringLiteral("Parar · 00:03"));
    EXPECT_EQ(other->text(), QStringLiteral("Outra gravação ativa"));
    EXPECT_FALSE(other->isEnabled());
    // Keeps the count from the start, so the later check proves that stopping spun the button too.
    const int spunStarting = spunWhileBusy;
    QTest::mouseClick(mine, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !controller().isActive(); }));
    EXPECT_GT(spunWhileBusy, spunStarting);
    EXPECT_EQ(idleWithSpinner, 0);
    EXPECT_EQ(other->text(), QStringLiteral("Gravar com IA"));
}

// A take without audio is told by the note's recording button as information.
TEST_F(FloatingRecordingIndicatorTest, AStopWithoutAudioIsToldAsInformationByTheComposerButton)
{
    auto* button = new RecordingButton(QStringLiteral("1"), QStringLiteral("Ana Souza"), page);
    page->layout() ? void() : void(new QVBoxLayout(page));
    page->layout()->addWidget(button);
    const QString empty = QStringLiteral("Nenhum áudio capturado. Verifique o microfone e tente novamente.");
    // The bench fills the take with 200000 bytes; emptying it makes the stop find no audio.
    microphone.nextTake.clear();
    startRecording();
    // The recording was started past the button, so the click waits until the button has caught
    // up; on a disabled button it would be lost.
    ASSERT_TRUE(waitUntil([&] { return button->isEnabled() && button->text().startsWith(u"Parar"); }));
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return notices().contains(empty); }));
    EXPECT_EQ(noticeTypeOf(window(), empty), AppNoticeType::info);
}

} // namespace oravela::tests
