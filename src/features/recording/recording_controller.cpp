/*
 * Runs one consultation recording at a time, from opening its session on the service to finalizing
 * it with the uploaded audio. Audio is taken in parts: a checkpoint closes one, queues its upload
 * and reopens the microphone, and the end of the recording settles the uploads before it finalizes
 * or cancels the session. A snapshot written along the way lets a reload pick the session up
 * again. The methods are coroutines sharing one set of flags, so what was true before a wait may
 * no longer hold after it. Messages for the user wait in m_notice until they are taken.
 */
#include "features/recording/recording_controller.h"

#include "core/api/file/file_api.h"
#include "core/api/transcription/transcription_api.h"
#include "core/api/write_action.h"
#include "core/audio/consultation_audio_recorder.h"
#include "core/audio/notification_tone.h"
#include "core/diagnostics/error_message.h"
#include "core/json/json_read.h"
#include "core/state/provider_scope.h"
#include "core/state/recording_session_flag.h"
#include "core/state/recording_session_snapshot.h"
#include "core/state/session_end_notifier.h"
#include "core/time/app_clock.h"
#include "core/utils/plural_text.h"
#include "features/recording/services/recording_conversions.h"
#include "features/recording/services/recording_log.h"
#include "features/recording/services/recording_monitors.h"
#include "features/recording/services/recording_part_uploads.h"

#include <QJsonObject>
#include <QPointer>
#include <QUrl>

namespace oravela {

namespace {

QString resumeFailedText()
{
    return QStringLiteral("Não deu para retomar a gravação (microfone indisponível). O áudio já gravado foi salvo.");
}

// The verb and the participle follow the number of lost parts: one reads "pôde ser salvo", two
// read "puderam ser salvos".
QString lostPartsText(const RecordingPartsOutcome& outcome)
{
    return QStringLiteral("A gravação foi finalizada, mas %1 com %2 s de áudio não %3 ser %4.")
        .arg(countedText(outcome.lostParts, QStringLiteral("trecho"), QStringLiteral("trechos")))
        .arg(outcome.lostSeconds)
        .arg(pluralWord(outcome.lostParts, QStringLiteral("pôde"), QStringLiteral("puderam")),
            pluralWord(outcome.lostParts, QStringLiteral("salvo"), QStringLiteral("salvos")));
}

// Names a single stored file, the last one, while the duration covers the whole consultation.
QJsonObject finalizeBody(const QString& fileId, int seconds)
{
    return QJsonObject { { QStringLiteral("stored_file_id"), fileId },
        { QStringLiteral("duration_seconds"), seconds } };
}

// The arguments are copies, because the coroutine goes on after the call that made them.
QCoro::Task<void> rescueRecording(
    TranscriptionApi& transcriptions, WriteAction finalizing, QString patientId, QString sessionId, QJsonObject body)
{
    // One more finalize keeps what the service already holds; its failure is not the one the user needs. It
    // goes under the first one's key: when only that answer was lost, the service does not finalize twice.
    try {
        std::optional<QCoro::Task<QJsonObject>> again;
        {
            // The guard covers only the call that begins the request and is gone before the wait,
            // when other code may run and send its own writes. The optional lets the task outlive
            // that scope.
            const WriteActionGuard keys(finalizing);
            again.emplace(transcriptions.finalizePatientTranscriptionSession(patientId, sessionId, body));
        }
        co_await std::move(*again);
    } catch (...) {
        logRecordingFailure("Recuperação da gravação falhou: ", std::current_exception());
    }
}

} // namespace

// A type of its own, so that finalizePaused can tell an empty recording from a failed one.
RecordingEmptyException::RecordingEmptyException()
    : PlainFailure(QStringLiteral("Nenhum áudio capturado. Verifique o microfone e tente novamente."))
{
}

RecordingChime::RecordingChime() = default;

// Defined here, where NotificationTone is a complete type, as deleting m_tone needs.
RecordingChime::~RecordingChime() = default;

namespace {

// play() does not wait for this task, so a failure has to be caught and logged here; nobody else
// would see it.
QCoro::Task<void> playChime(NotificationTone& tone)
{
    try {
        QCoro::Task<void> playing = tone.play();
        co_await std::move(playing);
    } catch (...) {
        logRecordingFailure("Apito do silêncio não tocou: ", std::current_exception());
    }
}

} // namespace

void RecordingChime::play()
{
    // The tone's player is made on the first chime only.
    if (!m_tone)
        m_tone = std::make_unique<NotificationTone>(
            readProvider(appClockProvider), [] { return makeMediaTonePlayer(messageToneAsset(), messageToneVolume); });
    playChime(*m_tone);
}

RecordingController::RecordingController(RecordingServices services, QObject* parent)
    : Notifier(parent)
    , m_services(services)
    , m_uploads(new RecordingPartUploads(services.files, services.clock, this))
    , m_conversions(new RecordingConversions(services.transcriptions, services.clock, this))
{
    m_conversions->setListeners([this] { notifyChanged(); },
        [this](QString message) {
            m_notice = RecordingNotice(true, std::move(message));
            notifyChanged();
        });
    m_uploads->setSavedHandler([this] { writeSnapshot(); });
    m_monitors = std::make_unique<RecordingMonitors>(services.clock, services.chime,
        RecordingMonitorListeners { [this] {
                                       // m_elapsedBase holds the closed parts and the recorder
                                       // counts the open one: 600 s closed and 12 s running give
                                       // 612, shown as 10:12.
                                       m_elapsedSeconds = m_elapsedBase + recorder().elapsedSeconds();
                                       notifyChanged();
                                   },
            [this] { checkpoint(); },
            [this] {
                // The controller is passed as a parameter, not captured: a parameter is kept with
                // the coroutine, while a capture would die with the lambda at the first wait. The
                // pause comes first because finalizePaused does nothing unless m_paused is set.
                [](QPointer<RecordingController> self) -> QCoro::Task<void> {
                    co_await self->pauseWith(false);
                    if (self)
                        co_await self->finalizePaused(
                            QStringLiteral("Ninguém falou por 15 minutos: encerrei a gravação e salvei o áudio."),
                            false);
                }(this);
            },
            [this] {
                if (m_recording)
                    notifyChanged();
            },
            [this] { finalizePaused(std::nullopt, false); } });
    connect(&services.sessionEnd, &SessionEndNotifier::ended, this, [this] { abandonAtSessionEnd(); });
}

RecordingController::~RecordingController()
{
    m_monitors->stop();
    // Tests the pointer instead of calling recorder(), which would create a recorder just to
    // cancel it.
    if (m_recorder)
        m_recorder->cancel();
}

ConsultationAudioRecorder& RecordingController::recorder()
{
    // Made on first use: the microphone's libraries load only when something is recorded.
    if (!m_recorder)
        m_recorder = std::make_unique<ConsultationAudioRecorder>();
    return *m_recorder;
}

// Opens the session on the service first and the microphone second. If the microphone fails, the
// session is cancelled again and the failure is thrown to the caller. A call made while another
// session is held, even a paused or interrupted one, returns without doing anything.
QCoro::Task<void> RecordingController::start(QByteArray deviceId, QString patientId, QString patientName)
{
    if (m_recording || m_busy || m_interrupted || m_sessionId || m_paused)
        co_return;
    const QPointer<RecordingController> self(this);
    m_busy = true;
    notifyChanged();
    try {
        const QJsonObject reply = co_await m_services.transcriptions.startPatientTranscriptionRecording(patientId);
        const QString sessionId = jsonIdAsString(reply.value(u"session").toObject().value(u"id")).value_or(QString());
        if (sessionId.isEmpty())
            throw PlainFailure(QStringLiteral("Resposta inválida ao iniciar a gravação."));
        // C++ allows no co_await inside a catch block, so the failure is kept and the cancel is
        // sent after it.
        std::exception_ptr recorderError;
        try {
            co_await recorder().start(deviceId);
        } catch (...) {
            recorderError = std::current_exception();
        }
        if (recorderError) {
            // A cancel that fails leaves the session open on the service: that is the failure to tell.
            std::exception_ptr passedOn = recorderError;
            try {
                co_await m_services.transcriptions.cancelPatientTranscriptionSession(patientId, sessionId);
            } catch (...) {
                passedOn = std::current_exception();
            }
            std::rethrow_exception(passedOn);
        }
        // The session is stored only once both the service and the microphone have started, so a
        // failure above leaves nothing here to undo except m_busy.
        m_sessionId = sessionId;
        m_patientId = patientId;
        m_patientName = patientName;
        m_deviceId = deviceId;
        m_elapsedBase = m_elapsedSeconds = m_earlierSeconds = 0;
        m_earlierPartId.reset();
        m_uploads->clear();
        // Set before the monitors start, because checkpoint returns at once when m_recording is
        // false.
        m_recording = true;
        m_interrupted = false;
        m_services.closeGuard.setOpen(true);
        writeSnapshot();
        m_monitors->start(recorder());
    } catch (...) {
        if (self) {
            m_busy = false;
            notifyChanged();
        }
        throw;
    }
    m_busy = false;
    notifyChanged();
}

// Pausing or stopping in the middle of a part change would meet a recorder that is between two
// parts. The loop tests m_rotating again after waking, as another change may have begun meanwhile.
QCoro::Task<void> RecordingController::awaitRotation()
{
    const QPointer<RecordingController> self(this);
    while (self && m_rotating)
        co_await m_rotationEnded.wait();
}

QCoro::Task<void> RecordingController::pauseRecording() { return pauseWith(true); }

// Closes the open part and keeps the session, so the recording can be resumed or finalized later.
// byUser decides the wording of a later notice and whether a reload keeps the pause.
QCoro::Task<void> RecordingController::pauseWith(bool byUser)
{
    m_monitors->restartSilence();
    const QPointer<RecordingController> self(this);
    co_await awaitRotation();
    // Tested after the wait, since the part change may have ended in a lost microphone, or the
    // user's session may have ended.
    if (!self || !m_recording || m_busy || !m_sessionId)
        co_return;
    m_monitors->stop();
    // The flags change before the recorder is stopped, so a checkpoint that comes during that wait
    // finds nothing to do.
    m_recording = false;
    m_paused = true;
    m_pausedByUser = byUser;
    // Read while the part is still open: if closing it fails or yields no audio, its time is still
    // counted.
    const int noted = recorder().elapsedSeconds();
    std::optional<RecordedConsultationAudio> part;
    try {
        auto awaitedPart = co_await recorder().stop();
        part = std::move(awaitedPart);
    } catch (...) {
        logRecordingFailure("Pausa por silêncio falhou ao fechar o trecho: ", std::current_exception());
    }
    if (!self)
        co_return;
    m_elapsedBase += partSeconds(part ? part->durationSeconds : noted);
    m_elapsedSeconds = m_elapsedBase;
    if (part && !part->bytes.isEmpty())
        m_uploads->queue(std::move(*part), *m_sessionId);
    // From here the pause is limited: unless it is resumed or stopped first, the monitors' last
    // listener finalizes it.
    m_monitors->armPauseLimit();
    writeSnapshot();
    notifyChanged();
}

// Starts a new part on the same device, for a paused recording or one interrupted by a reload.
// When the microphone does not open, the session is ended with what was already recorded.
QCoro::Task<void> RecordingController::resumeRecording()
{
    if (m_busy || !(m_paused || m_interrupted))
        co_return;
    const QPointer<RecordingController> self(this);
    m_monitors->disarmPauseLimit();
    std::exception_ptr failure;
    try {
        co_await recorder().start(m_deviceId);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        logRecordingFailure("Retomada da gravação falhou: ", failure);
        // finalizePaused ignores an interrupted recording, which is not paused, so that case calls
        // stop itself and sets its notice beforehand.
        if (m_interrupted) {
            m_notice = RecordingNotice(true, resumeFailedText());
            co_await stop();
        } else {
            const QString failure = resumeFailedText();
            co_await finalizePaused(failure, true);
        }
        co_return;
    }
    // Changed only after the microphone has opened: the failure path above still needs m_paused
    // and m_interrupted as they were.
    m_paused = m_pausedByUser = m_interrupted = false;
    m_recording = true;
    m_monitors->start(recorder());
    writeSnapshot();
    notifyChanged();
}

// Restarts the silence count and lets the recording go on. If the microphone has heard nothing at
// all so far, a notice also advises changing it.
void RecordingController::keepRecording()
{
    if (micNeverHeard())
        m_notice = RecordingNotice(true,
            QStringLiteral("O microfone não captou nenhuma voz até agora. Encerre, troque o microfone em Testar "
                           "microfone e grave de novo."));
    m_monitors->restartSilence();
    notifyChanged();
}

// Ends the recording whether it is running, paused or interrupted, and answers the finalized
// session, or nothing when there was none to end. An empty recording and a failed finalize are
// thrown, after the controller is idle again.
QCoro::Task<std::optional<FinalizedRecording>> RecordingController::stop()
{
    const QPointer<RecordingController> self(this);
    co_await awaitRotation();
    if (!self || m_busy || !(m_recording || m_paused || m_interrupted) || !m_sessionId || !m_patientId)
        co_return std::nullopt;
    m_busy = true;
    // The session id stays until finalize is through, so together with m_busy it keeps start from
    // opening a second session.
    m_recording = m_paused = m_pausedByUser = m_interrupted = false;
    m_monitors->disarmPauseLimit();
    m_monitors->stop();
    notifyChanged();
    const QString patientId = *m_patientId;
    const QString sessionId = *m_sessionId;
    try {
        std::optional<RecordedConsultationAudio> last = co_await recorder().stop();
        const FinalizedRecording done = co_await finalize(patientId, sessionId, std::move(last));
        if (self) {
            m_busy = false;
            notifyChanged();
        }
        co_return done;
    } catch (...) {
        if (self) {
            m_busy = false;
            // An empty recording was already reset by finalize, and the end of the user's session
            // clears the id too. The comparison keeps this cleanup from touching anything but the
            // session that failed.
            if (m_sessionId == sessionId)
                reset();
            notifyChanged();
        }
        throw;
    }
}

// Settles the uploads, then finalizes the session, or cancels it when no file was stored. Setting
// and clearing m_busy is left to the callers. The ids are copies, so they stay valid after reset
// empties the members.
QCoro::Task<FinalizedRecording> RecordingController::finalize(
    QString patientId, QString sessionId, std::optional<RecordedConsultationAudio> lastPart)
{
    const QPointer<RecordingController> self(this);
    const RecordingPartsOutcome outcome = co_await m_uploads->settle(std::move(lastPart), sessionId, m_earlierPartId);
    if (!self)
        throw PlainFailure(QStringLiteral("A gravação foi interrompida."));
    if (!outcome.lastFileId) {
        co_await m_services.transcriptions.cancelPatientTranscriptionSession(patientId, sessionId);
        if (self)
            reset();
        throw RecordingEmptyException();
    }
    // The seconds from before a reload are added to those of this run: 600 earlier and 45 saved
    // now send 645.
    const QJsonObject body = finalizeBody(*outcome.lastFileId, m_earlierSeconds + outcome.savedSeconds);
    const WriteAction finalizing;
    std::exception_ptr failure;
    try {
        std::optional<QCoro::Task<QJsonObject>> sent;
        {
            const WriteActionGuard keys(finalizing);
            sent.emplace(m_services.transcriptions.finalizePatientTranscriptionSession(patientId, sessionId, body));
        }
        co_await std::move(*sent);
    } catch (...) {
        failure = std::current_exception();
    }
    // Kept for after the catch block, where the rescue can be awaited. The first failure is thrown
    // even when the rescue succeeds, so callers treat the recording as failed in both cases.
    if (failure) {
        if (self)
            co_await rescueRecording(m_services.transcriptions, finalizing, patientId, sessionId, body);
        std::rethrow_exception(failure);
    }
    // The service has already finalized, so the answer is a success even though the controller is
    // gone.
    if (!self)
        co_return FinalizedRecording { patientId, sessionId };
    // reset leaves m_notice and m_handOffs alone, so both this notice and the hand-off added below
    // outlast it.
    if (outcome.lostParts > 0)
        m_notice = RecordingNotice(true, lostPartsText(outcome));
    reset();
    FinalizedRecording done { patientId, sessionId };
    m_handOffs.addPending(done);
    co_return done;
}

// Stops a paused recording and turns every outcome into a notice, so callers that do not wait for
// it lose no failure. Without a message it uses a general wording.
QCoro::Task<void> RecordingController::finalizePaused(std::optional<QString> message, bool isError)
{
    if (!m_paused)
        co_return;
    const QPointer<RecordingController> self(this);
    // Worked out before stop, which clears m_pausedByUser.
    const QString reason = m_pausedByUser ? QString() : QStringLiteral(" por falta de som");
    try {
        co_await stop();
        if (self)
            m_notice = RecordingNotice(isError,
                message.value_or(
                    QStringLiteral("A gravação pausada%1 foi finalizada e o áudio foi salvo.").arg(reason)));
    } catch (const RecordingEmptyException&) {
        // The caller's message is not used here, because it says that audio was saved.
        if (self)
            m_notice = RecordingNotice(
                true, QStringLiteral("A gravação pausada%1 foi finalizada. Não havia áudio para salvar.").arg(reason));
    } catch (...) {
        if (self)
            m_notice = RecordingNotice(true,
                errorNotice(QStringLiteral("Houve erro ao finalizar a gravação pausada"), std::current_exception()));
    }
    if (self)
        notifyChanged();
}

// Takes up the session of the last snapshot, trying once per controller. A pause made by the user
// is restored as a pause without opening the microphone. Anything else counts as interrupted until
// the microphone is running again.
QCoro::Task<void> RecordingController::restoreAfterReload()
{
    if (m_restoreTried)
        co_return;
    m_restoreTried = true;
    if (m_recording || m_busy || m_sessionId)
        co_return;
    const std::optional<RecordingSessionSnapshot> snapshot = m_services.snapshots.load();
    if (!snapshot)
        co_return;
    m_sessionId = snapshot->sessionId;
    m_patientId = snapshot->patientId;
    m_patientName = snapshot->patientName;
    // The stored value is wider than an int and is brought into its range: -5 becomes 0.
    m_elapsedBase = m_elapsedSeconds = m_earlierSeconds = int(std::clamp<qint64>(snapshot->elapsedBase, 0, INT_MAX));
    m_earlierPartId = snapshot->lastPartFileId;
    m_interrupted = true;
    m_services.closeGuard.setOpen(true);
    if (snapshot->pausedByUser) {
        m_interrupted = false;
        m_paused = m_pausedByUser = true;
        m_monitors->armPauseLimit();
        notifyChanged();
        co_return;
    }
    notifyChanged();
    const QPointer<RecordingController> self(this);
    try {
        // The snapshot holds no device, so none is passed here.
        co_await recorder().start();
    } catch (...) {
        logRecordingFailure("Retomada da gravação após reload falhou: ", std::current_exception());
        if (self) {
            // m_interrupted stays set, so the user can still call resumeRecording or stop for this
            // session.
            writeSnapshot();
            notifyChanged();
        }
        co_return;
    }
    if (!self)
        co_return;
    m_interrupted = false;
    m_recording = true;
    m_monitors->start(recorder());
    writeSnapshot();
    notifyChanged();
}

int RecordingController::silenceSecondsLeft() const { return m_monitors->silenceSecondsLeft(); }

bool RecordingController::micNeverHeard() const { return m_monitors->micNeverHeard(); }

bool RecordingController::silenceWarning() const { return m_recording && m_monitors->silenceWarning(); }

// While start or stop waits on the service, none of these three flags is set, so this and
// isRecordingOther are false for every patient; m_busy marks that time.
bool RecordingController::isRecordingPatient(const QString& patientId) const
{
    return (m_recording || m_paused || m_interrupted) && m_patientId == patientId;
}

bool RecordingController::isRecordingOther(const QString& patientId) const
{
    return (m_recording || m_paused || m_interrupted) && m_patientId && *m_patientId != patientId;
}

// Empties the notice as it hands it over, so each one is told once.
std::optional<RecordingNotice> RecordingController::takeNotice() { return std::exchange(m_notice, std::nullopt); }

void RecordingController::watchConversion(const QString& patientId, const QString& sessionId)
{
    m_conversions->watch(patientId, sessionId);
}

bool RecordingController::isConverting() const { return m_conversions->isConverting(); }

std::optional<FinishedConversion> RecordingController::takeReopen() { return m_conversions->takeReopen(); }

void RecordingController::stashAiText(const QString& patientId, StashedAiText text)
{
    m_handOffs.stash(patientId, std::move(text));
    notifyChanged();
}

// Changes parts while recording. m_rotating holds back pauseWith and stop until the change is
// over, and a second checkpoint returns at once.
QCoro::Task<void> RecordingController::checkpoint()
{
    if (!m_recording || m_busy || m_rotating)
        co_return;
    const QPointer<RecordingController> self(this);
    m_rotating = true;
    try {
        co_await rotate();
    } catch (...) {
        logRecordingFailure("Troca de trecho da gravação falhou: ", std::current_exception());
    }
    if (!self)
        co_return;
    // Also reached after a failure, or the waiting calls would never go on. The flag is cleared
    // before they are woken because they test it again.
    m_rotating = false;
    m_rotationEnded.wakeAll();
}

QCoro::Task<void> RecordingController::rotate()
{
    if (!m_sessionId || !m_patientId)
        co_return;
    const QPointer<RecordingController> self(this);
    const int noted = recorder().elapsedSeconds();
    std::optional<RecordedConsultationAudio> part;
    try {
        auto awaitedPart = co_await recorder().stop();
        part = std::move(awaitedPart);
    } catch (...) {
        logRecordingFailure("Checkpoint da gravação falhou ao fechar o trecho: ", std::current_exception());
        co_return;
    }
    if (!self)
        co_return;
    m_elapsedBase += partSeconds(part ? part->durationSeconds : noted);
    // Queued before the microphone is reopened, so the closed part is already on its way if that
    // fails.
    if (part && !part->bytes.isEmpty())
        m_uploads->queue(std::move(*part), *m_sessionId);
    bool restarted = true;
    try {
        co_await recorder().start(m_deviceId);
    } catch (...) {
        restarted = false;
    }
    if (!self)
        co_return;
    if (!restarted) {
        co_await microphoneLost();
        co_return;
    }
    writeSnapshot();
    notifyChanged();
}

// Ends the recording with the parts already queued. It runs inside the part change, so it calls
// finalize directly: stop would wait for m_rotating to clear, while the change waits for this
// method.
QCoro::Task<void> RecordingController::microphoneLost()
{
    const QPointer<RecordingController> self(this);
    m_recording = false;
    m_busy = true;
    m_monitors->stop();
    notifyChanged();
    try {
        co_await finalize(*m_patientId, *m_sessionId, std::nullopt);
        if (self)
            m_notice = RecordingNotice(true,
                QStringLiteral(
                    "O microfone parou de responder. A gravação foi encerrada e o áudio até aqui foi salvo."));
    } catch (...) {
        if (!self)
            co_return;
        m_notice = RecordingNotice(true,
            QStringLiteral("O microfone parou de responder e houve erro ao salvar a gravação: ")
                + messageFromError(std::current_exception()));
        // Clears what a failed finalize leaves behind, so that a new recording can start.
        reset();
    }
    if (!self)
        co_return;
    m_busy = false;
    notifyChanged();
}

// Saves what restoreAfterReload needs, or clears the store when no session is held, as when an
// upload reports back late. Only closed parts are counted in the time. The file is the latest one
// uploaded in this run, or else the one known from before the reload.
void RecordingController::writeSnapshot()
{
    if (!m_sessionId || !m_patientId || !m_patientName) {
        m_services.snapshots.clear();
        return;
    }
    const std::optional<QString> saved = m_uploads->lastFileId() ? m_uploads->lastFileId() : m_earlierPartId;
    m_services.snapshots.save(RecordingSessionSnapshot {
        *m_sessionId, *m_patientId, *m_patientName, m_elapsedBase, saved, m_paused && m_pausedByUser });
}

// Brings the session's state back to idle and removes its snapshot. m_busy, m_rotating and
// m_notice are left to the callers, which may still be working or have something to tell.
void RecordingController::reset()
{
    m_sessionId.reset();
    m_patientId.reset();
    m_patientName.reset();
    m_deviceId.clear();
    m_elapsedBase = m_elapsedSeconds = m_earlierSeconds = 0;
    m_earlierPartId.reset();
    m_uploads->clear();
    m_monitors->clearSilence();
    m_recording = m_paused = m_pausedByUser = m_interrupted = false;
    m_monitors->disarmPauseLimit();
    m_services.closeGuard.setOpen(false);
    m_services.snapshots.clear();
}

void RecordingController::abandonAtSessionEnd()
{
    // The shell asks to finish a recording before a switch or a sign-out; what is still open here belongs to
    // a session that is gone and must not reach the next user.
    m_monitors->stop();
    if (m_recorder)
        m_recorder->cancel();
    reset();
    m_busy = false;
    m_rotating = false;
    m_notice.reset();
    m_handOffs.clear();
    m_conversions->clear();
    // Woken last, so a waiting pauseWith or stop finds no session and returns.
    m_rotationEnded.wakeAll();
    notifyChanged();
}

const Provider<RecordingChime> recordingChimeProvider { "recordingChimeProvider",
    [](ProviderScope&) { return std::make_unique<RecordingChime>(); } };

const Provider<RecordingController> recordingProvider { "recordingProvider",
    [](ProviderScope& scope) {
        // The braces fill RecordingServices by position, so this order must follow the order of
        // its fields.
        return std::make_unique<RecordingController>(RecordingServices { scope.read(transcriptionApiProvider),
            scope.read(fileApiProvider), scope.read(appClockProvider), scope.read(recordingSessionStoreProvider),
            scope.read(recordingSessionOpenProvider), scope.read(sessionEndProvider),
            scope.read(recordingChimeProvider) });
    } };

} // namespace oravela

#include "moc_recording_controller.cpp"
