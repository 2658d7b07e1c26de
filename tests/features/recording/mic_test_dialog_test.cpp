#include "core/widgets/select/app_select_field.h"
#include "features/recording/mic_test_dialog.h"
#include "features/recording/models/mic_level.h"
#include "features/recording/widgets/mic_level_meter.h"

#include "screen_fixture.h"
#include "screenshot.h"
#include "stand_in_audio_capture.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <gtest/gtest.h>

namespace oravela::tests {

namespace {

class MicTestDialogTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        // Set before the base SetUp, so the dialog gets this factory. It works on the fixture's
        // own microphone, through which the tests feed readings and count running captures.
        scope().overrideWith(audioCaptureFactoryProvider,
            [this](ProviderScope&) { return std::make_unique<StandInAudioCaptureFactory>(microphone); });
        ScreenTest::SetUp();
        show(new QWidget);
    }

    // Opens the test and waits for it to leave "connecting"; the result arrives in `result`.
    MicTestDialog* open()
    {
        // The coroutine outlives this lambda object, so it captures nothing: captures would be
        // gone after the first suspension, while parameters are kept in the coroutine's frame. The
        // pointers lead to fixture members, which last until the test ends.
        [](QWidget* context, auto* answer, bool* closed) -> QCoro::Task<void> {
            auto awaitedAnswer = co_await showMicTestDialog(context);
            *answer = std::move(awaitedAnswer);
            *closed = true;
        }(&window(), &result, &closed);
        MicTestDialog* dialog = nullptr;
        // The dialog is looked up again at each try, because it may not be visible yet when the
        // call above returns. If none appears in time the result is null, which callers assert on.
        EXPECT_TRUE(waitUntil([&] {
            dialog = visibleDialog<MicTestDialog>();
            return dialog && dialog->state() != MicTestDialog::State::requesting;
        }));
        return dialog;
    }
    AppSelectField* deviceField(MicTestDialog* dialog)
    {
        return findNamed<AppSelectField>(dialog, QStringLiteral("micTestDevice"));
    }

    StandInMicrophone microphone;
    // Empty both before an answer and after a cancel; closed tells the two apart.
    std::optional<MicTestResult> result;
    bool closed = false;
};

} // namespace

TEST(MicLevel, ReadingsBecomeLevelsAndLitBars)
{
    // The expected bars fit a straight line from -50 to 0 dBFS, held at both ends: -42.5 is 0.15,
    // or 3 bars of 20, and -20 is 0.6, or 12. A reading of 6 stays at 20.
    struct Case
    {
        double dbfs;
        int lit;
    };
    for (const Case& c :
        { Case { -60, 0 }, Case { -42.5, 3 }, Case { -40, 4 }, Case { -20, 12 }, Case { 0, 20 }, Case { 6, 20 } }) {
        SCOPED_TRACE(c.dbfs);
        const double level = micLevelFromDbfs(c.dbfs);
        int lit = 0;
        // Bars are numbered from 1, so the last one is included.
        for (int bar = 1; bar <= micMeterBars; ++bar)
            lit += micBarBand(bar, level) != MicBarBand::off;
        EXPECT_EQ(lit, c.lit);
    }
    // A bar lights once the level reaches its share: 12 of 20 is 0.6 and 13 of 20 is 0.65. The
    // colour belongs to the bar, and 13 already counts as amber.
    EXPECT_EQ(micBarBand(12, 0.6), MicBarBand::green);
    EXPECT_EQ(micBarBand(13, 0.6), MicBarBand::off);
    EXPECT_EQ(micBarBand(13, 0.65), MicBarBand::amber);
    EXPECT_EQ(micBarBand(20, 1.0), MicBarBand::red);
}

TEST_F(MicTestDialogTest, AVoiceIsHeardAboveTheThresholdAndTheDeviceIsReturned)
{
    // The second device has no name, so the list must fall back to a plain "Microfone" for it.
    microphone.devices = { { "usb", "Microfone USB" }, { "built-in", "" } };
    MicTestDialog* dialog = open();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->state(), MicTestDialog::State::ready);
    EXPECT_EQ(microphone.monitors, 1);
    EXPECT_TRUE(shows(dialog, "Aguardando captação de voz…"));
    AppSelectField* field = deviceField(dialog);
    // A field shown by the ready view shows on the next turn of the loop.
    ASSERT_TRUE(waitUntil([&] { return field && field->isVisible(); }));
    QStringList labels;
    for (const AppSelectOption& option : field->options())
        labels << option.label;
    EXPECT_EQ(labels, QStringList({ "Microfone USB", "Microfone" }));

    // This reading and the next bracket the threshold: -42.5 is too quiet, -40 is enough.
    microphone.current->feed(-42.5);
    EXPECT_FALSE(dialog->heard());
    microphone.current->feed(-40);
    EXPECT_TRUE(shows(dialog, "Áudio detectado. Tudo pronto!"));
    // Silence empties the meter but does not take back that a voice was heard.
    microphone.current->feed(-60);
    EXPECT_TRUE(dialog->heard());
    EXPECT_EQ(findNamed<MicLevelMeter>(dialog, "micLevelMeter")->level(), 0.0);
    settleLayouts();
    grabToPng(dialog, "mic_test_ready");
    // The dialog takes its width once shown, a turn or more later on a loaded machine.
    EXPECT_TRUE(waitUntil([&] { return dialog->layout()->contentsRect().width() == 420; }))
        << "the content is 420 wide, the margins come on top: " << dialog->layout()->contentsRect().width();

    // Another device starts over: the old capture goes first and the voice must be heard again.
    ASSERT_TRUE(chooseOption(field, "Microfone"));
    EXPECT_TRUE(waitUntil([&] { return microphone.monitoredDevice == "built-in"; }));
    // Still one capture running, so the one on the first device was stopped.
    EXPECT_EQ(microphone.monitors, 1);
    EXPECT_FALSE(dialog->heard());
    EXPECT_TRUE(shows(dialog, "Aguardando captação de voz…"));

    ASSERT_TRUE(click(dialog, "Iniciar gravação"));
    ASSERT_TRUE(waitUntil([&] { return closed; }));
    // Two optionals: an answer must exist, and it must name a device.
    ASSERT_TRUE(result && result->device);
    EXPECT_EQ(result->device->id, QByteArray("built-in"));
    // The dialog lets go of the microphone by the time its answer is in.
    EXPECT_EQ(microphone.monitors, 0);
}

TEST_F(MicTestDialogTest, WithoutDevicesTheDefaultMicrophoneIsReturned)
{
    MicTestDialog* dialog = open();
    ASSERT_TRUE(dialog);
    // No devices were set up, so there is nothing to choose; the field exists but stays hidden.
    EXPECT_FALSE(deviceField(dialog)->isVisible());
    ASSERT_TRUE(click(dialog, "Iniciar gravação"));
    ASSERT_TRUE(waitUntil([&] { return closed; }));
    ASSERT_TRUE(result);
    // An answer without a device stands for the default microphone, unlike a cancel, which leaves
    // no answer.
    EXPECT_FALSE(result->device);
}

TEST_F(MicTestDialogTest, RefusalsAndFailuresAreShownAndBlockTheStart)
{
    // In failure, a null string means the start is not made to fail, while an empty one is a
    // failure without a reason, shown as "Erro desconhecido". Testing it with isEmpty would merge
    // the two.
    struct Case
    {
        const char* name;
        bool allowed;
        QString failure;
        QString title;
        QString message;
    };
    const Case cases[] { { "permission refused", false, QString(), "Permissão negada",
                             "Libere o acesso ao microfone nas configurações do navegador e tente novamente." },
        { "device busy", true, "Dispositivo ocupado", "Erro ao acessar microfone", "Dispositivo ocupado" },
        { "no reason given", true, "", "Erro ao acessar microfone", "Erro desconhecido" } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        microphone.allowed = c.allowed;
        microphone.failStartWith = c.failure;
        // Left true by the pass before, it would end the wait for this dialog's closing at once.
        closed = false;
        MicTestDialog* dialog = open();
        ASSERT_TRUE(dialog);
        EXPECT_TRUE(shows(dialog, c.title));
        EXPECT_TRUE(shows(dialog, c.message));
        EXPECT_FALSE(button(dialog, "Iniciar gravação")->isEnabled());
        // Neither a refusal nor a failed start may leave a capture running.
        EXPECT_EQ(microphone.monitors, 0);
        ASSERT_TRUE(click(dialog, "Cancelar"));
        ASSERT_TRUE(waitUntil([&] { return closed; }));
        EXPECT_FALSE(result);
    }
}

} // namespace oravela::tests
