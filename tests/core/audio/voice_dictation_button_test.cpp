#include "core/audio/consultation_audio_recorder.h"
#include "core/audio/voice_dictation_button.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_icon_button.h"

#include "screen_fixture.h"
#include "screenshot.h"
#include "stand_in_audio_capture.h"
#include "wait_for.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace oravela::tests {

namespace {

class VoiceDictationButtonTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        // Set before any widget exists, so the button cannot pick up the platform's own audio
        // capture.
        scope().overrideWith(audioCaptureFactoryProvider,
            [this](ProviderScope&) { return std::make_unique<StandInAudioCaptureFactory>(microphone); });
        ScreenTest::SetUp();
        auto* row = new QWidget;
        auto* layout = new QHBoxLayout(row);
        field = new QLineEdit(row);
        layout->addWidget(field);
        dictation = new VoiceDictationButton(field, QStringLiteral("Ditar"), row);
        layout->addWidget(dictation);
        show(row);
    }
    // Replaces the answer for later requests and stays in force until the next call, so a test has
    // to set it again when the outcome should change.
    void answerTranscription(const QJsonValue& text, int status = 200)
    {
        service().replace(
            "POST", "/v1/voice-notes/transcribe", FakeAnswer::json(QJsonObject { { "text", text } }, status));
    }
    // Returns false when no matching button can be clicked, and does not fail the test itself;
    // that lets a test assert that an action is unavailable. Hidden and disabled buttons count as
    // missing.
    bool press(const QString& tooltip)
    {
        for (auto* button : dictation->findChildren<AppIconButton*>()) {
            if (button->toolTip() == tooltip && button->isVisible() && button->isEnabled()) {
                QTest::mouseClick(button, Qt::LeftButton);
                return true;
            }
        }
        return false;
    }
    // Runs one full dictation from idle to idle. The ASSERT macros need a function returning void,
    // and a failure here leaves this helper but not the calling test, whose later checks still
    // run.
    void dictate()
    {
        ASSERT_TRUE(press("Ditar"));
        ASSERT_TRUE(waitUntil([&] { return dictation->state() == VoiceDictationButton::State::recording; }));
        ASSERT_TRUE(press("Parar e transcrever"));
        ASSERT_TRUE(waitUntil([&] { return dictation->state() == VoiceDictationButton::State::idle; }));
    }

    StandInMicrophone microphone;
    // Both widgets belong to the row through their Qt parent, so the fixture does not delete them.
    // A test may delete the button early, as Qt then detaches it from its parent.
    QLineEdit* field = nullptr;
    VoiceDictationButton* dictation = nullptr;
};

} // namespace

TEST_F(VoiceDictationButtonTest, TranscriptionIsAppendedWithOneSpace)
{
    struct Case
    {
        QString before;
        QString transcription;
        QString after;
    };
    // The transcription is trimmed, and a space is added only where one is needed: "Dor " already
    // ends in one, and an empty field gets none in front of "Febre".
    const QList<Case> cases { { "Paciente relata dor", "  há três dias ", "Paciente relata dor há três dias" },
        { "Dor ", "forte", "Dor forte" }, { "", "Febre", "Febre" } };
    for (const Case& row : cases) {
        field->setText(row.before);
        answerTranscription(row.transcription);
        dictate();
        EXPECT_EQ(field->text(), row.after);
        // The cursor must end up behind the new words, so that typing continues there.
        EXPECT_EQ(field->cursorPosition(), row.after.size());
    }
    const auto sent = service().requestsTo("POST", "/v1/voice-notes/transcribe");
    ASSERT_EQ(sent.size(), 3U);
    EXPECT_EQ(sent.front().parts.value(0).fileName, "consulta.m4a");
    // The take's file is gone once its words are in the field.
    for (const QString& path : microphone.paths)
        EXPECT_FALSE(QFileInfo::exists(path));
}

// The development service answers a dictation with its demo text.
TEST_F(VoiceDictationButtonTest, TheDevelopmentServiceTranscribesADictation)
{
    // No transcription answer is set in this test, so the reply comes from the service itself. The
    // field's text ends in a colon, which still gets a space after it.
    session();
    field->setText(QStringLiteral("Retorno:"));
    dictate();
    EXPECT_EQ(field->text(), QStringLiteral("Retorno: Paciente relata melhora da dor lombar."));
    EXPECT_TRUE(notices().isEmpty()) << notices().join(u'|').toStdString();
}

// Three different failures in a row, each with its own notice, and the field must keep its text
// through all of them. The order of the dictations is the order of the notices checked below.
TEST_F(VoiceDictationButtonTest, NothingIsWrittenWhenTheTakeOrTheServiceFails)
{
    field->setText("Texto");
    // Blank text is a successful reply that holds no words after trimming, so it is reported as
    // not understood.
    answerTranscription("   ");
    dictate();
    // The blank answer is still set, yet the notice differs: an empty take is rejected for its
    // missing audio, whatever the service would reply. The bytes are restored afterwards so that
    // the third failure comes from the service.
    microphone.nextTake.clear();
    dictate();
    microphone.nextTake = QByteArray(5000, 'a');
    answerTranscription("x", 500);
    dictate();
    EXPECT_EQ(field->text(), "Texto");
    const QStringList shown = notices();
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown.at(0), "Não entendi o áudio. Tente de novo.");
    EXPECT_EQ(shown.at(1), "Não captei áudio. Fale mais perto do microfone.");
    EXPECT_TRUE(shown.at(2).startsWith("Não foi possível transcrever: ")) << shown.at(2).toStdString();
}

TEST_F(VoiceDictationButtonTest, IdleShowsAnOutlinedMicrophoneAndRecordingARedStop)
{
    // Unlike press(), this also finds disabled buttons. It gives null when nothing visible
    // matches, hence the fatal checks before a result is dereferenced.
    auto shown = [&](const QString& tooltip) -> AppIconButton* {
        for (auto* button : dictation->findChildren<AppIconButton*>())
            if (button->toolTip() == tooltip && button->isVisible())
                return button;
        return nullptr;
    };
    ASSERT_NE(shown("Ditar"), nullptr);
    EXPECT_EQ(shown("Ditar")->iconName(), "mic_none");
    EXPECT_EQ(shown("Parar e transcrever"), nullptr);
    grabToPng(&window(), "voice_dictation_idle");

    ASSERT_TRUE(press("Ditar"));
    ASSERT_TRUE(waitUntil([&] { return dictation->state() == VoiceDictationButton::State::recording; }));
    EXPECT_EQ(shown("Ditar"), nullptr);
    ASSERT_NE(shown("Descartar gravação"), nullptr);
    EXPECT_EQ(shown("Descartar gravação")->iconKind(), AppIconKind::close);
    ASSERT_NE(shown("Parar e transcrever"), nullptr);
    EXPECT_EQ(shown("Parar e transcrever")->iconKind(), AppIconKind::stop);
    EXPECT_EQ(shown("Parar e transcrever")->iconColor(), appColors().danger);
    // Ends the take, so the test does not finish with a recording still running.
    ASSERT_TRUE(press("Descartar gravação"));
}

TEST_F(VoiceDictationButtonTest, DisabledMicNoDeviceAndRemovalWhileRecording)
{
    // The button on screen loads no media: the platform's capture comes with the first take.
    EXPECT_EQ(microphone.captures, 0);
    microphone.hasDevice = false;
    ASSERT_TRUE(press("Ditar"));
    ASSERT_TRUE(waitUntil([&] { return !notices().isEmpty(); }));
    // The recorder's own message is passed on behind a prefix, unlike the refused permission
    // below, which gets a text of its own.
    EXPECT_EQ(notices().last(), "Não foi possível gravar: Nenhum microfone encontrado neste computador.");
    EXPECT_EQ(dictation->state(), VoiceDictationButton::State::idle);

    // The system refusing the microphone is told in the dictation's own words.
    microphone.hasDevice = true;
    microphone.allowed = false;
    // Remembered because the notice from the missing device may still be listed; waiting for a
    // non-empty list would succeed at once and read the old text.
    const int before = newestNotice();
    ASSERT_TRUE(press("Ditar"));
    ASSERT_TRUE(waitUntil([&] { return newestNotice() > before; }));
    EXPECT_EQ(notices().last(), "Libere o microfone no navegador para ditar.");
    EXPECT_EQ(dictation->state(), VoiceDictationButton::State::idle);

    microphone.allowed = true;
    ASSERT_TRUE(press("Ditar"));
    ASSERT_TRUE(waitUntil([&] { return dictation->state() == VoiceDictationButton::State::recording; }));
    grabToPng(&window(), "voice_dictation_recording");
    // Disabling does not end the running take. It blocks the next one: after the discard, "Ditar"
    // can no longer be pressed.
    dictation->setDictationEnabled(false);
    EXPECT_TRUE(press("Descartar gravação")); // a running take can still be discarded
    EXPECT_EQ(dictation->state(), VoiceDictationButton::State::idle);
    EXPECT_FALSE(press("Ditar"));
    // The discard is the one cancel so far; the two failed starts caused none.
    EXPECT_EQ(microphone.cancels, 1);

    dictation->setDictationEnabled(true);
    ASSERT_TRUE(press("Ditar"));
    ASSERT_TRUE(waitUntil([&] { return dictation->recorder().isRecording(); }));
    // Removing the button in mid-take must cancel the recording and delete its file, or the
    // microphone would stay in use with nothing left on screen to stop it.
    delete dictation;
    EXPECT_EQ(microphone.cancels, 2);
    EXPECT_FALSE(QFileInfo::exists(microphone.paths.last()));
}

} // namespace oravela::tests
