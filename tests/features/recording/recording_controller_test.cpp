/*
 * Drives the recording controller through whole consultations with a fake service, a fake
 * microphone and a clock the tests move by hand, so three minutes of speech or fifteen of silence
 * need no real waiting. A test starts a recording, steps the clock, and compares the controller's
 * state, the requests the service received and the snapshot left in the session store. Controller,
 * store and open flag come from one provider scope, so what one step leaves behind is what the
 * next one meets. Stepping the clock makes timers due, but the uploads and polls they begin still
 * need event passes or a wait to finish.
 */
#include "core/api/file/file_api.h"
#include "core/api/transcription/transcription_api.h"
#include "core/audio/audio_capture.h"
#include "core/diagnostics/error_message.h"
#include "core/state/recording_session_flag.h"
#include "core/state/recording_session_snapshot.h"
#include "core/state/session_end_notifier.h"
#include "core/time/app_clock.h"
#include "features/recording/recording_controller.h"

#include "lost_answers.h"
#include "manual_clock.h"
#include "recording_bench.h"
#include "screen_fixture.h"
#include "stand_in_audio_capture.h"
#include "wait_for.h"

#include <QJsonArray>

#include <gtest/gtest.h>

namespace oravela::tests {

namespace {

// Gtest builds a new fixture for each test, so the timers, takes and chime counts held by the
// bench never carry over from one test to the next.
class RecordingControllerTest : public DemoClinicTest
{
protected:
    void SetUp() override
    {
        // The bench goes into the scope before the base set-up and session() run, so a provider
        // read during those two already meets what the bench installed.
        bench.install(scope());
        DemoClinicTest::SetUp();
        session();
    }

    RecordingController& controller() { return readProvider(recordingProvider); }

    static QByteArray take(char mark) { return RecordingBench::take(mark); }

    void startRecording()
    {
        // A failed ASSERT in a helper like this one returns from the helper only, and the test
        // body goes on. Checks that follow a start which failed can therefore fail as well, and
        // the first message is the one to read.
        waitForTask(controller().start({}, QStringLiteral("1"), QStringLiteral("Ana Souza")));
        ASSERT_TRUE(controller().isRecording());
    }
    // Moves the session's clock and lets what fell due run.
    void advance(std::chrono::seconds step)
    {
        // Moving the clock only makes timers due. The event passes after it let the coroutines
        // those timers wake run on, and tests that need a given request to have left still wait
        // for it.
        clock.advance(step);
        for (int i = 0; i < 5; ++i)
            detail::processEventsOrSleep();
    }
    // Lets the upload that just failed arm its retry on the clock (beside `running` other timers), then
    // moves the clock past that wait.
    void retryAfter(int seconds, int running = 2)
    {
        // The retry timer has to be armed before the clock moves, as a timer armed afterwards
        // would count its wait from the later time and not fire. It is recognised by number: with
        // two other timers running, the third is the retry. A controller that runs more or fewer
        // timers changes the default of `running`.
        ASSERT_TRUE(waitUntil([&] { return clock.pendingTimers() == running + 1; }));
        advance(std::chrono::seconds(seconds));
    }
    void feed(double level)
    {
        // There is a current capture only once the controller has opened the microphone, so a
        // level can be fed only after a start.
        ASSERT_NE(microphone.current, nullptr);
        microphone.current->feed(level);
    }
    size_t sent(const QByteArray& method, const QString& path) { return service().requestsTo(method, path).size(); }
    QString sessionPath(const QString& action) const
    {
        // The path is built from m_sessionId, which a test fills from sessionIdOfStart() once its
        // recording has started. Before that the path names no session and matches no request.
        return QStringLiteral("/v1/patients/1/transcription-sessions/%1/%2").arg(m_sessionId, action);
    }
    QString sessionIdOfStart()
    {
        // Takes the newest row of the service's table, so it has to be read after the start and
        // before anything else adds a session. The id is stored as a number and is turned into the
        // text form that paths use.
        return QString::number(devService()
                                   .store()
                                   .all(QStringLiteral("transcription_sessions"))
                                   .last()
                                   .toObject()
                                   .value(u"id")
                                   .toInteger());
    }
    // The first byte of what the service holds under a stored file id.
    char storedMark(const QString& fileId)
    {
        const auto file = devService().store().find(QStringLiteral("stored_files"), fileId);
        if (!file)
            return 0;
        // A stored file needs at least one byte here, as at(0) may not be asked of an empty array.
        // An unknown id has already answered 0, which equals none of the letters the tests mark
        // their takes with.
        return QByteArray::fromBase64(file->value(u"bytes").toString().toLatin1()).at(0);
    }

    RecordingBench bench;
    // These three are references into bench, which is why bench stays declared above them.
    StandInMicrophone& microphone = bench.microphone;
    ManualClock& clock = bench.clock;
    CountingChime& chime = bench.chime;
    QString m_sessionId;
};

} // namespace

// Three parts make up this recording: the first fails to upload four times, the second is cut by
// the pause and the third by the stop. The length reported at the end has to cover all of them.
TEST_F(RecordingControllerTest, PauseAFailingPartAndStopKeepEverySecond)
{
    startRecording();
    m_sessionId = sessionIdOfStart();
    EXPECT_TRUE(readProvider(recordingSessionOpenProvider).isOpen());

    // The first part's upload keeps failing while the consultation goes on.
    service().injectFault("POST", "/v1/files/upload-url", {}, 4);
    // The first part falls due at 180 s and its upload fails at once. The retries after 3, 10 and
    // 30 s use up the other three injected faults, and the recording runs on meanwhile, so 180 +
    // 43 = 223 s have passed when the loop ends.
    advance(std::chrono::seconds(180));
    for (const int wait : { 3, 10, 30 })
        retryAfter(wait);
    ASSERT_TRUE(waitUntil([&] { return sent("POST", "/v1/files/upload-url") == 4; }));
    EXPECT_TRUE(controller().isRecording());

    microphone.nextTake = take('B');
    advance(std::chrono::seconds(60));
    // The pause closes the part begun at 180 s: 223 + 60 = 283 s are on the counter, and the fifth
    // upload request is this second part's, as the first has used up its four tries.
    waitForTask(controller().pauseRecording());
    EXPECT_TRUE(controller().isPaused());
    EXPECT_TRUE(controller().pausedByUser());
    EXPECT_EQ(controller().elapsedSeconds(), 283);
    ASSERT_TRUE(waitUntil([&] { return sent("POST", "/v1/files/upload-url") == 5; }));

    waitForTask(controller().resumeRecording());
    EXPECT_TRUE(controller().isRecording());
    microphone.nextTake = take('C');
    clock.advance(std::chrono::seconds(30));
    // The stop adds the last 30 s, giving 313, and tries the first part once more, which passes
    // now that no fault is left. That late upload must not become the file named in the finalize,
    // hence the check for the mark 'C'.
    const std::optional<FinalizedRecording> done = waitForTask(controller().stop());

    ASSERT_TRUE(done);
    EXPECT_EQ(done->sessionId, m_sessionId);
    const auto finalize = service().requestsTo("POST", sessionPath("finalize"));
    ASSERT_EQ(finalize.size(), 1u);
    const QJsonObject body = finalize.front().json().toObject();
    // Every part reached the service (the failed one at the end), and the newest part is named.
    EXPECT_EQ(body.value(u"duration_seconds").toInt(), 313);
    EXPECT_EQ(storedMark(body.value(u"stored_file_id").toString()), 'C');
    EXPECT_FALSE(controller().isActive());
    EXPECT_FALSE(readProvider(recordingSessionOpenProvider).isOpen());
    EXPECT_FALSE(readProvider(recordingSessionStoreProvider).load());
    EXPECT_FALSE(controller().takeNotice());
    // A finished recording with no screen to receive it stays among the hand-offs until somebody
    // takes it.
    const auto pending = controller().handOffs().takeOrphanPending();
    ASSERT_TRUE(pending);
    EXPECT_EQ(pending->patientId, QStringLiteral("1"));
}

TEST_F(RecordingControllerTest, APartThatNeverUploadsIsToldAndNotCounted)
{
    startRecording();
    m_sessionId = sessionIdOfStart();
    // Four tries while recording and two at the end, all failing.
    service().injectFault("POST", "/v1/files/upload-url", {}, 6);
    // The recording lasts 180 + 43 + 20 = 243 s. The first 180 never reach the service, so the
    // finalize may only claim the remaining 63.
    advance(std::chrono::seconds(180));
    for (const int wait : { 3, 10, 30 })
        retryAfter(wait);
    ASSERT_TRUE(waitUntil([&] { return sent("POST", "/v1/files/upload-url") == 4; }));
    microphone.nextTake = take('B');
    clock.advance(std::chrono::seconds(20));
    // The outer optional tells that the stop has ended, the inner one whether it gave a recording.
    std::optional<std::optional<FinalizedRecording>> done;
    // The stop cannot simply be awaited: it waits on the clock for its retry, and the clock moves
    // only if the test goes on. Controller and result are passed as parameters because the
    // coroutine outlives this temporary lambda, whose captures would be gone by the time it
    // resumes.
    [](RecordingController& recording, auto& result) -> QCoro::Task<void> {
        auto stopped = co_await recording.stop();
        result = std::move(stopped);
    }(controller(), done);
    // The failed part is tried again while stopping (no other timer runs now), then the last part goes.
    retryAfter(3, 0);
    ASSERT_TRUE(waitUntil([&] { return done.has_value(); }));
    ASSERT_TRUE(*done);
    const QJsonObject body = service().requestsTo("POST", sessionPath("finalize")).front().json().toObject();
    EXPECT_EQ(body.value(u"duration_seconds").toInt(), 63);
    const auto notice = controller().takeNotice();
    ASSERT_TRUE(notice);
    EXPECT_TRUE(notice->isError);
    EXPECT_TRUE(notice->message.contains(QStringLiteral("1 trecho com"))) << notice->message.toStdString();
    EXPECT_TRUE(notice->message.contains(QStringLiteral("não pôde ser salvo"))) << notice->message.toStdString();
}

TEST_F(RecordingControllerTest, StartFailuresLeaveTheControllerIdle)
{
    struct Case
    {
        const char* name;
        bool cancelFails;
    };
    // The replaced cancel answer stays in place once set, so the case in which the cancel works
    // has to run first.
    for (const Case& c : { Case { "cancel works", false }, Case { "cancel fails too", true } }) {
        SCOPED_TRACE(c.name);
        microphone.failStartWith = QStringLiteral("Microfone ocupado por outro programa.");
        if (c.cancelFails)
            service().replace("POST", "/v1/patients/{id}/transcription-sessions/{session}/cancel",
                FakeAnswer::json(QJsonObject { { "message", "Falha" } }, 500));
        const size_t cancelsBefore = service().requests().size();
        try {
            waitForTask(controller().start({}, QStringLiteral("1"), QStringLiteral("Ana")));
            ADD_FAILURE() << "the start succeeded";
        } catch (...) {
            // The microphone's reason, unless the cancel failed too: then the session is still open there.
            EXPECT_EQ(messageFromError(std::current_exception()),
                c.cancelFails ? QStringLiteral("Falha") : QStringLiteral("Microfone ocupado por outro programa."));
        }
        EXPECT_GT(service().requests().size(), cancelsBefore);
        EXPECT_FALSE(controller().isActive());
        EXPECT_FALSE(readProvider(recordingSessionStoreProvider).load());
        EXPECT_FALSE(readProvider(recordingSessionOpenProvider).isOpen());
    }
}

TEST_F(RecordingControllerTest, StopWithoutAudioCancelsTheSession)
{
    // With an empty take there is nothing to upload, and the stop has to cancel the session on the
    // service instead of finalizing it. It reports this by exception, not by an empty result.
    microphone.nextTake.clear();
    startRecording();
    m_sessionId = sessionIdOfStart();
    try {
        waitForTask(controller().stop());
        ADD_FAILURE() << "the stop gave a recording";
    } catch (const RecordingEmptyException& empty) {
        EXPECT_EQ(empty.message(), QStringLiteral("Nenhum áudio capturado. Verifique o microfone e tente novamente."));
    }
    EXPECT_EQ(sent("POST", sessionPath("cancel")), 1u);
    EXPECT_EQ(sent("POST", sessionPath("finalize")), 0u);
    EXPECT_FALSE(controller().isActive());
}

TEST_F(RecordingControllerTest, AFailedFinalizeIsTriedOnceMoreAndReported)
{
    startRecording();
    m_sessionId = sessionIdOfStart();
    service().replace("POST", "/v1/patients/{id}/transcription-sessions/{session}/finalize",
        FakeAnswer::json(QJsonObject { { "message", "Serviço indisponível" } }, 503));
    clock.advance(std::chrono::seconds(30));
    EXPECT_ANY_THROW(waitForTask(controller().stop()));
    // The 503 is met twice, the first try and one more, before the stop throws. The controller
    // still ends idle and hands nothing over, so a recording the service did not finalize is not
    // offered as finished.
    EXPECT_EQ(sent("POST", sessionPath("finalize")), 2u);
    EXPECT_FALSE(controller().isActive());
    EXPECT_FALSE(controller().handOffs().takeOrphanPending());
}

// A finalize whose answer was lost is sent once more under its own key: the service, which did it, does not
// finalize the session twice.
TEST_F(RecordingControllerTest, AFinalizeWhoseAnswerWasLostIsSentAgainUnderItsKey)
{
    startRecording();
    m_sessionId = sessionIdOfStart();
    service().injectFault("POST", sessionPath("finalize"), { FakeFault::Kind::dropAfterWork });
    clock.advance(std::chrono::seconds(30));
    EXPECT_ANY_THROW(waitForTask(controller().stop()));
    // Equal keys alone would also hold for two empty ones, so the first is checked for content as
    // well.
    const QList<QByteArray> keys = idempotencyKeys(service().requestsTo("POST", sessionPath("finalize")));
    ASSERT_EQ(keys.size(), 2);
    EXPECT_FALSE(keys.first().isEmpty());
    EXPECT_EQ(keys.first(), keys.last());
    EXPECT_FALSE(controller().isActive());
}

TEST_F(RecordingControllerTest, SilenceChimesAsksAndFinallyEndsTheRecording)
{
    startRecording();
    feed(-20);
    EXPECT_FALSE(controller().micNeverHeard());
    // Levels of -20 and -30 count as a voice in this test and -60 as silence. Each minute ends
    // with a quiet reading, so the silence is seen to grow step by step: the first chime comes by
    // the fifth minute.
    for (int minute = 1; minute <= 5; ++minute) {
        clock.advance(std::chrono::seconds(60));
        feed(-60);
    }
    EXPECT_EQ(chime.plays, 1);
    for (int minute = 6; minute <= 10; ++minute) {
        clock.advance(std::chrono::seconds(60));
        feed(-60);
    }
    // Ten silent minutes bring the second chime and the warning. The end comes at fifteen, so 5 x
    // 60 = 300 s are left.
    EXPECT_EQ(chime.plays, 2);
    EXPECT_TRUE(controller().silenceWarning());
    EXPECT_EQ(controller().silenceSecondsLeft(), 300);

    // A voice takes the warning away at once.
    feed(-30);
    EXPECT_FALSE(controller().silenceWarning());
    controller().keepRecording();
    // The voice started the count afresh, so it takes fifteen whole minutes again, not the five
    // that were left, before the recording ends by itself. That end is told as information, as the
    // audio was saved.
    for (int minute = 1; minute <= 15; ++minute) {
        clock.advance(std::chrono::seconds(60));
        feed(-60);
    }
    ASSERT_TRUE(waitUntil([&] { return !controller().isActive(); }));
    const auto notice = controller().takeNotice();
    ASSERT_TRUE(notice);
    EXPECT_FALSE(notice->isError);
    EXPECT_EQ(notice->message, QStringLiteral("Ninguém falou por 15 minutos: encerrei a gravação e salvei o áudio."));
}

TEST_F(RecordingControllerTest, RestoreAfterReloadFollowsTheSnapshot)
{
    struct Case
    {
        const char* name;
        bool pausedByUser;
        bool microphoneFails;
        bool recording;
        bool paused;
        bool interrupted;
    };
    const Case cases[] { { "paused by the user stays paused", true, false, false, true, false },
        { "running restarts capture", false, false, true, false, false },
        { "no microphone stays interrupted", false, true, false, false, true } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round saves its own snapshot over the one before. The 200 s in it have to be the
        // elapsed time of the restored recording in every case, whether or not the microphone
        // opens.
        readProvider(recordingSessionStoreProvider)
            .save({ QStringLiteral("5901"), QStringLiteral("1"), QStringLiteral("Ana"), 200, QStringLiteral("f1"),
                c.pausedByUser });
        microphone.failStartWith = c.microphoneFails ? QStringLiteral("Sem microfone") : QString();
        // A fresh controller, as after the program's interface was rebuilt.
        RecordingController restored(RecordingServices { readProvider(transcriptionApiProvider),
            readProvider(fileApiProvider), clock, readProvider(recordingSessionStoreProvider),
            readProvider(recordingSessionOpenProvider), readProvider(sessionEndProvider), chime });
        waitForTask(restored.restoreAfterReload());
        EXPECT_EQ(restored.isRecording(), c.recording);
        EXPECT_EQ(restored.isPaused(), c.paused);
        EXPECT_EQ(restored.isInterrupted(), c.interrupted);
        EXPECT_EQ(restored.elapsedSeconds(), 200);
        EXPECT_TRUE(restored.isRecordingPatient(QStringLiteral("1")));
        // Restoring does not use up the snapshot, so a further reload would still find the
        // session.
        EXPECT_TRUE(readProvider(recordingSessionStoreProvider).load());
    }
}

TEST_F(RecordingControllerTest, TheSessionsEndTakesNothingToTheNextUser)
{
    startRecording();
    controller().stashAiText(QStringLiteral("1"), { QStringLiteral("Resumo"), std::nullopt, QStringLiteral("Texto") });
    // Nothing is awaited between the announcement and the checks, so recording, stashed text,
    // snapshot and open flag all have to be cleared within the call itself.
    readProvider(sessionEndProvider).announce(SessionEnd::signedOut);
    EXPECT_FALSE(controller().isActive());
    EXPECT_FALSE(controller().handOffs().takeStashed(QStringLiteral("1")));
    EXPECT_FALSE(readProvider(recordingSessionStoreProvider).load());
    EXPECT_FALSE(readProvider(recordingSessionOpenProvider).isOpen());
}

TEST_F(RecordingControllerTest, ConversionsAreWatchedUntilDoneAndRefusedOnesGiveUp)
{
    controller().watchConversion(QStringLiteral("1"), QStringLiteral("5902"));
    controller().watchConversion(QStringLiteral("1"), QStringLiteral("777777"));
    EXPECT_TRUE(controller().isConverting());
    const auto outputsRead = [&](const QString& session) {
        return sent("GET", QStringLiteral("/v1/patients/1/transcription-sessions/%1/outputs").arg(session));
    };
    for (int i = 0; i < 3; ++i)
        detail::processEventsOrSleep();
    int changes = 0;
    // Counting starts only after both sessions are being watched, so the changes told by
    // watchConversion itself are left out of the numbers below.
    QObject::connect(&controller(), &Notifier::changed, [&changes] { ++changes; });
    // Pending, then running, then done; the unknown session is given up at the first answer. Each poll ends
    // with one change (the first one also tells that a session was given up).
    for (const int changesAfter : { 2, 3, 4 }) {
        clock.advance(std::chrono::seconds(5));
        ASSERT_TRUE(waitUntil([&] { return changes == changesAfter; }));
        if (changesAfter < 4) {
            EXPECT_FALSE(controller().takeReopen());
        }
    }
    EXPECT_EQ(outputsRead(QStringLiteral("777777")), 1u);
    const auto notice = controller().takeNotice();
    ASSERT_TRUE(notice);
    EXPECT_TRUE(notice->isError);
    const auto reopened = controller().takeReopen();
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->sessionId, QStringLiteral("5902"));
    // With one session done and the other given up nothing is left to ask for, so the poll timer
    // must be gone too.
    EXPECT_FALSE(controller().isConverting());
    EXPECT_EQ(clock.pendingTimers(), 0);
}

TEST_F(RecordingControllerTest, AConversionWhoseOutputsKeepFailingStaysWatched)
{
    // Three minutes of failed answers, then the outputs come back finished.
    int asked = 0;
    service().replace("GET", QStringLiteral("/v1/patients/{patient}/transcription-sessions/{id}/outputs"),
        [&asked](const RecordedRequest&) {
            return ++asked <= 36 ? FakeAnswer::json(QJsonObject { { "message", "Indisponível" } }, 503)
                                 : FakeAnswer::json(QJsonObject { { "outputs", QJsonArray {} } });
        });
    controller().watchConversion(QStringLiteral("1"), QStringLiteral("5902"));
    for (int i = 0; i < 3; ++i)
        detail::processEventsOrSleep();
    int changes = 0;
    QObject::connect(&controller(), &Notifier::changed, [&changes] { ++changes; });
    // 36 polls of 5 s make the three minutes. Each failed one tells a single change and gives
    // nothing up, unlike the unknown session in the test above; the 37th answer holds no output
    // still at work, which counts as finished.
    for (int poll = 1; poll <= 36; ++poll) {
        clock.advance(std::chrono::seconds(5));
        ASSERT_TRUE(waitUntil([&] { return changes == poll; }));
    }
    EXPECT_TRUE(controller().isConverting());
    EXPECT_FALSE(controller().takeNotice());
    EXPECT_FALSE(controller().takeReopen());
    clock.advance(std::chrono::seconds(5));
    ASSERT_TRUE(waitUntil([&] { return !controller().isConverting(); }));
    const auto reopened = controller().takeReopen();
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->sessionId, QStringLiteral("5902"));
}

TEST_F(RecordingControllerTest, OneSessionAtATime)
{
    // A second start while the first is still starting returns at once and opens nothing.
    auto first = controller().start({}, QStringLiteral("1"), QStringLiteral("Ana"));
    EXPECT_TRUE(controller().isBusy());
    EXPECT_FALSE(controller().isRecordingPatient(QStringLiteral("1")));
    EXPECT_FALSE(waitForTask(controller().stop()));
    waitForTask(controller().start({}, QStringLiteral("2"), QStringLiteral("Bruno")));
    waitForTask(std::move(first));
    EXPECT_TRUE(controller().isRecordingPatient(QStringLiteral("1")));
    // "Other" is seen from the patient asked about: patient 1 is being recorded, so for patient 2
    // it is somebody else's recording.
    EXPECT_TRUE(controller().isRecordingOther(QStringLiteral("2")));

    // Paused, the session still blocks a new one.
    waitForTask(controller().pauseRecording());
    waitForTask(controller().start({}, QStringLiteral("2"), QStringLiteral("Bruno")));
    EXPECT_TRUE(controller().isRecordingPatient(QStringLiteral("1")));
    EXPECT_EQ(sent("POST", "/v1/patients/1/transcription-sessions/start"), 1u);
    EXPECT_EQ(sent("POST", "/v1/patients/2/transcription-sessions/start"), 0u);

    // A snapshot found later is not taken once the controller has looked.
    waitForTask(controller().stop());
    // This first look finds nothing, as the stop removed the snapshot, yet it uses up the
    // controller's one chance to restore.
    waitForTask(controller().restoreAfterReload());
    readProvider(recordingSessionStoreProvider)
        .save({ QStringLiteral("5901"), QStringLiteral("1"), QStringLiteral("Ana"), 10, std::nullopt, false });
    waitForTask(controller().restoreAfterReload());
    EXPECT_FALSE(controller().isActive());
}

} // namespace oravela::tests
