#pragma once

#include "core/audio/recorded_consultation_audio.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

class QLabel;
class QPushButton;

namespace oravela {

class BusySpinner;
class ClockTimer;
class ConsultationAudioRecorder;

// Records one voice note where a composer was: the microphone opens as soon as the bar is shown, the take
// is counted up to five minutes (reaching them ends it as "Enviar áudio" does), and the finished recording
// is handed to the owner's delivery while the bar says "Enviando áudio…". The bar then closes, as it does
// after "Cancelar" and after any failure, which it tells in a notice. The take's file is removed once the
// delivery ended or the take was dropped.
class VoiceNoteRecordingBar : public QWidget
{
    Q_OBJECT

public:
    using Deliver = std::function<QCoro::Task<void>(RecordedConsultationAudio)>;
    enum class Phase { opening, recording, sending, closed };
    static constexpr int limitSeconds = 300;

    explicit VoiceNoteRecordingBar(Deliver deliver, QWidget* parent = nullptr);
    ~VoiceNoteRecordingBar() override;

    Phase phase() const { return m_phase; }
    ConsultationAudioRecorder& recorder() const { return *m_recorder; }
    // "Enviar áudio": ends the take and delivers it.
    void finish();
    // "Cancelar": drops the take.
    void cancel();

Q_SIGNALS:
    // Once, when the bar is done (sent, cancelled or failed).
    void closed();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QCoro::Task<> start();
    QCoro::Task<> stopAndDeliver();
    void tick();
    void render();
    void close();

    Deliver m_deliver;
    ConsultationAudioRecorder* m_recorder;
    Phase m_phase = Phase::opening;
    bool m_started = false;
    std::unique_ptr<ClockTimer> m_ticker;
    BusySpinner* m_spinner;
    QLabel* m_status;
    QPushButton* m_cancel;
    QPushButton* m_send;
};

// "m:ss" of a whole number of seconds.
QString voiceNoteClock(int seconds);

} // namespace oravela
