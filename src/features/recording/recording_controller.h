#pragma once

#include "core/api/request_failure.h"
#include "core/state/notifier.h"
#include "core/state/provider.h"
#include "features/recording/recording_hand_offs.h"
#include "features/recording/services/wake_up_list.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>
#include <optional>

namespace oravela {

class AppClock;
class ConsultationAudioRecorder;
class FileApi;
class NotificationTone;
class RecordingConversions;
class RecordingMonitors;
class RecordingPartUploads;
class RecordingSessionFlag;
class RecordingSessionStore;
class SessionEndNotifier;
class TranscriptionApi;
struct RecordedConsultationAudio;

// A message for the user about the recording, shown by the floating indicator.
struct RecordingNotice
{
    bool isError = false;
    QString message;
};

// The session ended without any audio saved; it was cancelled on the service.
class RecordingEmptyException : public PlainFailure
{
public:
    RecordingEmptyException();
};

// Plays the tone that tells the room nobody has spoken for a while (the team chat's tone); a failure to
// play is only logged.
class RecordingChime
{
public:
    RecordingChime();
    virtual ~RecordingChime();
    RecordingChime(const RecordingChime&) = delete;
    RecordingChime& operator=(const RecordingChime&) = delete;
    virtual void play();

private:
    std::unique_ptr<NotificationTone> m_tone;
};

struct RecordingServices
{
    TranscriptionApi& transcriptions;
    FileApi& files;
    AppClock& clock;
    RecordingSessionStore& snapshots;
    RecordingSessionFlag& closeGuard;
    SessionEndNotifier& sessionEnd;
    RecordingChime& chime;
};

// The one consultation recording of the program, whatever page is open: the service session, the audio in
// parts uploaded as the consultation goes on, the silence watch, and the hand-off of finished recordings.
class RecordingController : public Notifier
{
    Q_OBJECT

public:
    explicit RecordingController(RecordingServices services, QObject* parent = nullptr);
    ~RecordingController() override;

    // `deviceId` empty: the default microphone. Does nothing while another session is open.
    QCoro::Task<void> start(QByteArray deviceId, QString patientId, QString patientName);
    QCoro::Task<void> pauseRecording();
    QCoro::Task<void> resumeRecording();
    void keepRecording();
    // Throws RecordingEmptyException when nothing was saved.
    QCoro::Task<std::optional<FinalizedRecording>> stop();
    QCoro::Task<void> restoreAfterReload();

    bool isRecording() const { return m_recording; }
    bool isBusy() const { return m_busy; }
    bool isPaused() const { return m_paused; }
    bool pausedByUser() const { return m_pausedByUser; }
    bool isInterrupted() const { return m_interrupted; }
    bool isActive() const { return m_recording || m_busy || m_paused || m_interrupted; }
    // The floating recording panel is up: pages keep their corner controls clear of it.
    bool showsIndicator() const { return isActive() || isConverting(); }
    QString patientId() const { return m_patientId.value_or(QString()); }
    // The service session this program is recording (or has paused); empty when none is active.
    QString sessionId() const { return isActive() ? m_sessionId.value_or(QString()) : QString(); }
    QString patientName() const { return m_patientName.value_or(QString()); }
    int elapsedSeconds() const { return m_elapsedSeconds; }
    int silenceSecondsLeft() const;
    bool micNeverHeard() const;
    bool silenceWarning() const;
    bool isRecordingPatient(const QString& patientId) const;
    bool isRecordingOther(const QString& patientId) const;

    std::optional<RecordingNotice> takeNotice();
    // A finished session whose AI outputs are still being made is asked after until they are done.
    void watchConversion(const QString& patientId, const QString& sessionId);
    bool isConverting() const;
    std::optional<FinishedConversion> takeReopen();
    RecordingHandOffs& handOffs() { return m_handOffs; }
    void stashAiText(const QString& patientId, StashedAiText text);

private:
    QCoro::Task<void> pauseWith(bool byUser);
    QCoro::Task<void> awaitRotation();
    QCoro::Task<void> finalizePaused(std::optional<QString> message, bool isError);
    QCoro::Task<FinalizedRecording> finalize(
        QString patientId, QString sessionId, std::optional<RecordedConsultationAudio> lastPart);
    QCoro::Task<void> checkpoint();
    QCoro::Task<void> rotate();
    QCoro::Task<void> microphoneLost();
    void writeSnapshot();
    void reset();
    void abandonAtSessionEnd();
    ConsultationAudioRecorder& recorder();

    RecordingServices m_services;
    std::unique_ptr<ConsultationAudioRecorder> m_recorder;
    // After the recorder: it listens to the recorder's level, and goes first.
    std::unique_ptr<RecordingMonitors> m_monitors;
    RecordingPartUploads* m_uploads = nullptr;
    RecordingConversions* m_conversions = nullptr;
    RecordingHandOffs m_handOffs;
    bool m_recording = false;
    bool m_busy = false;
    bool m_paused = false;
    bool m_pausedByUser = false;
    bool m_interrupted = false;
    bool m_restoreTried = false;
    bool m_rotating = false;
    std::optional<QString> m_sessionId;
    std::optional<QString> m_patientId;
    std::optional<QString> m_patientName;
    QByteArray m_deviceId;
    int m_elapsedBase = 0;
    int m_elapsedSeconds = 0;
    // Part saved in an earlier run of the program (a restored session), with the seconds counted until then.
    std::optional<QString> m_earlierPartId;
    int m_earlierSeconds = 0;
    std::optional<RecordingNotice> m_notice;
    WakeUpList m_rotationEnded;
};

extern const Provider<RecordingChime> recordingChimeProvider;
extern const Provider<RecordingController> recordingProvider;

} // namespace oravela
