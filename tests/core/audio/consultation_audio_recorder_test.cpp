#include "core/api/error_texts.h"
#include "core/audio/consultation_audio_recorder.h"
#include "core/audio/recording_permission_exception.h"
#include "core/time/app_clock.h"

#include "../api/api_test_helpers.h"
#include "manual_clock.h"
#include "service_fixture.h"
#include "stand_in_audio_capture.h"
#include "wait_for.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace oravela::tests {

namespace {

using namespace std::chrono_literals;

// Members are destroyed in reverse order of declaration: the recorder first, then its folder, then
// the microphone and clock it works with. Keep m_recorder last, or it could outlive something it
// still uses.
class ConsultationAudioRecorderTest : public ServiceTest
{
protected:
    void SetUp() override
    {
        ServiceTest::SetUp();
        scope().overrideWithValue(appClockProvider, static_cast<AppClock&>(clock));
        // The factory is handed the fixture's own microphone, which is how a test can change
        // allowed, hasDevice or nextTake later and see the recorder react.
        scope().overrideWith(audioCaptureFactoryProvider,
            [this](ProviderScope&) { return std::make_unique<StandInAudioCaptureFactory>(microphone); });
    }
    ConsultationAudioRecorder& recorder()
    {
        if (!m_recorder)
            m_recorder = std::make_unique<ConsultationAudioRecorder>(nullptr, m_folder.path());
        return *m_recorder;
    }
    // Leaves the take running: the caller ends it with stop() or cancel(). Time passes only
    // through clock.advance, and the bytes are set after the start because they matter once the
    // take is stopped.
    void record(std::chrono::milliseconds length, QByteArray bytes = QByteArray(5000, 'a'))
    {
        waitForTask(recorder().start());
        clock.advance(length);
        microphone.nextTake = std::move(bytes);
    }

    ManualClock clock;
    StandInMicrophone microphone;

private:
    QTemporaryDir m_folder;
    std::unique_ptr<ConsultationAudioRecorder> m_recorder;
};

} // namespace

TEST_F(ConsultationAudioRecorderTest, TakeCountsRecordedTimeOnlyAndHandsBackItsFile)
{
    QList<double> levels;
    waitForTask(recorder().start("mic-2"));
    QObject::connect(&recorder(), &ConsultationAudioRecorder::amplitudeDbfs, [&](double level) { levels << level; });
    EXPECT_EQ(microphone.lastSettings.deviceId, "mic-2");
    EXPECT_EQ(microphone.lastSettings.sampleRate, 44100);
    EXPECT_EQ(microphone.lastSettings.channels, 1);

    clock.advance(2500ms);
    microphone.current->feed(-20);
    recorder().pause();
    EXPECT_TRUE(microphone.current->isPaused());
    clock.advance(10s);
    microphone.current->feed(-30); // paused: not passed on
    // Whole seconds are cut, not rounded: 2.5 s recorded reads as 2, and the 10 s spent paused add
    // nothing. After one more second the total is 3.5 s, read as 3.
    EXPECT_EQ(recorder().elapsedSeconds(), 2);
    recorder().resume();
    clock.advance(1s);
    microphone.current->feed(-50);
    EXPECT_EQ(recorder().elapsedSeconds(), 3);
    EXPECT_EQ(levels, (QList<double> { -20, -50 }));

    const auto audio = waitForTask(recorder().stop());
    ASSERT_TRUE(audio);
    EXPECT_EQ(audio->durationSeconds, 3);
    EXPECT_EQ(audio->fileName, "consulta.m4a");
    EXPECT_EQ(audio->mimeType, "audio/mp4");
    EXPECT_EQ(audio->bytes.size(), 5000);
    EXPECT_FALSE(recorder().isRecording());
    EXPECT_EQ(recorder().elapsedSeconds(), 0);
    // Kept until its owner is done with it (a failed upload can be repeated).
    EXPECT_TRUE(QFileInfo::exists(audio->path));
    removeRecordedAudioFile(*audio);
    EXPECT_FALSE(QFileInfo::exists(audio->path));
}

// A take that is too small for its length counts as no audio: stop() gives an empty optional and
// not an error.
TEST_F(ConsultationAudioRecorderTest, TakesWithoutUsableAudioGiveNothingAndLeaveNoFile)
{
    struct Case
    {
        std::chrono::milliseconds length;
        qsizetype bytes;
        bool kept;
    };
    // The size needed grows with the length. At 10 s, 4000 bytes pass and 3999 do not; at 3 s,
    // 1199 are too few. Both fit 400 bytes per second, but the 2 s take passes with 500, below the
    // 800 that rate would ask, so short takes are treated more leniently. An empty take fails even
    // at 1 s.
    const QList<Case> cases { { 2s, 500, true }, { 10s, 3999, false }, { 10s, 4000, true }, { 1s, 0, false },
        { 3s, 1199, false } };
    for (const Case& row : cases) {
        record(row.length, QByteArray(row.bytes, 'a'));
        const auto audio = waitForTask(recorder().stop());
        EXPECT_EQ(audio.has_value(), row.kept) << row.length.count() << " ms, " << row.bytes << " bytes";
        EXPECT_EQ(QFileInfo::exists(microphone.paths.last()), row.kept);
    }
}

TEST_F(ConsultationAudioRecorderTest, EveryTakeHasItsOwnFileAndASecondStartIsRefused)
{
    record(2s);
    // The refusal must come before the microphone is touched: starts stays at 1, and the running
    // take goes on and can still be stopped normally below.
    EXPECT_EQ(messageFromError(errorOf(recorder().start())), "Já existe uma gravação em andamento.");
    EXPECT_TRUE(recorder().isRecording());
    EXPECT_EQ(microphone.starts, 1);
    const auto first = waitForTask(recorder().stop());
    record(2s);
    const auto second = waitForTask(recorder().stop());
    ASSERT_TRUE(first && second);
    EXPECT_NE(first->path, second->path);
    EXPECT_TRUE(QFileInfo::exists(first->path));

    ConsultationAudioRecorder other;
    waitForTask(other.start());
    // The last path belongs to the other recorder, so it is compared with the first two alone.
    // File names must differ between recorders as well as between takes of one recorder.
    EXPECT_FALSE(microphone.paths.mid(0, 2).contains(microphone.paths.last()));
    other.cancel();
    EXPECT_FALSE(QFileInfo::exists(microphone.paths.last()));
}

TEST_F(ConsultationAudioRecorderTest, IdleStopCancelAndFailedStartsStayIdle)
{
    // Idle, the recorder asks the platform for nothing: no capture is made before the first take.
    EXPECT_EQ(waitForTask(recorder().stop()), std::nullopt);
    recorder().cancel();
    recorder().pause();
    recorder().resume();
    EXPECT_EQ(microphone.stops + microphone.cancels, 0);
    EXPECT_EQ(microphone.captures, 0);

    microphone.allowed = false;
    // Held as an exception_ptr so that one failure can be checked for both its message and its
    // type.
    const std::exception_ptr refused = errorOf(recorder().start());
    EXPECT_EQ(messageFromError(refused), "Permissão de microfone negada.");
    EXPECT_THROW(std::rethrow_exception(refused), RecordingPermissionException);
    microphone.allowed = true;
    microphone.hasDevice = false;
    EXPECT_EQ(messageFromError(errorOf(recorder().start())), "Nenhum microfone encontrado neste computador.");
    // Refused permission and a missing device are both found before a start is attempted. The busy
    // device below fails in the start itself, and its own text is passed on.
    EXPECT_EQ(microphone.starts, 0);
    microphone.hasDevice = true;
    microphone.failStartWith = QStringLiteral("Dispositivo ocupado");
    EXPECT_EQ(messageFromError(errorOf(recorder().start())), "Dispositivo ocupado");
    EXPECT_FALSE(recorder().isRecording());
    EXPECT_EQ(recorder().elapsedSeconds(), 0);

    microphone.failStartWith.clear();
    // Switched off after the capture was made, so the format cannot be fixed when the capture is
    // created. Without AAC the file name, MIME type and path must all change to WAV together. This
    // take also shows that the failed starts left the recorder usable.
    microphone.aac = false;
    record(2s);
    const auto audio = waitForTask(recorder().stop());
    ASSERT_TRUE(audio);
    EXPECT_EQ(audio->fileName, "consulta.wav");
    EXPECT_EQ(audio->mimeType, "audio/wav");
    EXPECT_TRUE(audio->path.endsWith(".wav"));
    // Every take of the recorder goes through the capture made for its first.
    EXPECT_EQ(microphone.captures, 1);
}

} // namespace oravela::tests
